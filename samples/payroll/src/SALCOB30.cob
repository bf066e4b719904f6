000100*****************************************************************
000200* プログラム名：SALCOB30
000300* 日本語名　　：残業時間入力
000400* 概要　　　　：一般社員（職級２）の先頭15人を残業時間入力画面
000500*　　　　　　　 （SALFMT30）に一覧表示し、入力された残業時間で
000600*　　　　　　　 従業員マスタを書き換える。F003 で格納して終了し、
000700*　　　　　　　 F002 で格納せずに終了する。
000800* 呼出し形式　：CALL "SALCOB30" USING FUKKI-CODE30
000900* 引数　　　　：FUKKI-CODE30　復帰コード（０：正常、９：異常）
001000* 使用ファイル：DSP-FILE（DSPFILE）画面ファイル
001100*　　　　　　　 JUGYOIN-MST（SALMST01）従業員マスタ　入出力
001200* 呼出し元　　：SALCOB00
001300* 作成日　　　：2004/04/01
001400* 作成者　　　：給与システム開発グループ
001500* 変更履歴　　：
001600*****************************************************************
001700 IDENTIFICATION DIVISION.
001800 PROGRAM-ID.    SALCOB30.
001900*
002000 ENVIRONMENT DIVISION.
002100 CONFIGURATION SECTION.
002200 SPECIAL-NAMES.
002300     SYSERR IS SYSERR-OUT.
002400 INPUT-OUTPUT SECTION.
002500 FILE-CONTROL.
002600*    画面ファイル（SALCOB00 が開いたものを共用する）
002700     SELECT DSP-FILE ASSIGN TO GS-DSPFILE
002800         SYMBOLIC DESTINATION IS "DSP"
002900         FORMAT IS DSP-FORMAT
003000         GROUP IS DSP-GROUP
003100         PROCESSING MODE IS DSP-MODE
003200         SELECTED FUNCTION IS DSP-FUNC
003300         FILE STATUS IS DSP-STATUS.
003400*    従業員マスタ
003500     SELECT JUGYOIN-MST ASSIGN TO SALMST01
003600         ORGANIZATION IS INDEXED
003700         ACCESS MODE IS DYNAMIC
003800         RECORD KEY IS JUGYOIN-BANGO
003900         ALTERNATE RECORD KEY IS JUGYOIN-SYOKKYU WITH DUPLICATES
004000         FILE STATUS IS MST-STATUS.
004100*
004200 DATA DIVISION.
004300 FILE SECTION.
004400 FD  DSP-FILE IS EXTERNAL.
004500 01  DSP-REC                     PIC X(2000).
004600 FD  JUGYOIN-MST.
004700     COPY JUGYOIN.
004800*
004900 WORKING-STORAGE SECTION.
005000*    画面ファイル制御項目
005100     COPY DSPCTL.
005200*    残業時間入力画面レコード
005300     COPY SALFMT30.
005400*    システム日付
005500     COPY SALDATE.
005600*    従業員マスタの入出力状態
005700 01  MST-STATUS                  PIC X(02).
005800*    一覧表示の行カウンタ、格納の行カウンタ
005900 01  LOAD-CNT                    PIC 9(04)  BINARY.
006000 01  STORE-CNT                   PIC 9(04)  BINARY.
006100*    一覧終了指示（１：終了）、終了指示（１：終了）
006200 01  EOL-FLG                     PIC X(01).
006300 01  END-FLG                     PIC X(01).
006400*    画面メッセージテーブル
006500 01  DSPMSG-TBL.
006600     03  FILLER                  PIC X(05)  VALUE "30001".
006700     03  FILLER                  PIC N(30)  VALUE
006800         NC"押下したアテンションキーは無効です".
006900 01  DSPMSG-AREA  REDEFINES  DSPMSG-TBL.
007000     03  DSPMSG  OCCURS 1 TIMES  INDEXED BY DSPMSG-IDX.
007100         05  DSPMSG-ID           PIC X(05).
007200         05  DSPMSG-TEXT         PIC N(30).
007300 01  DSPMSG-KEY                  PIC X(05).
007400*    システムメッセージテーブル
007500 01  SYSMSG-TBL.
007600     03  FILLER                  PIC X(05)  VALUE "30001".
007700     03  FILLER                  PIC N(30)  VALUE
007800         NC"画面Ｉ／Ｏエラー".
007900     03  FILLER                  PIC X(05)  VALUE "30002".
008000     03  FILLER                  PIC N(30)  VALUE
008100         NC"従業員マスタＩ／Ｏエラー".
008200 01  SYSMSG-AREA  REDEFINES  SYSMSG-TBL.
008300     03  SYSMSG  OCCURS 2 TIMES  INDEXED BY SYSMSG-IDX.
008400         05  SYSMSG-ID           PIC X(05).
008500         05  SYSMSG-TEXT         PIC N(30).
008600 01  SYSMSG-KEY                  PIC X(05).
008700*
008800 LINKAGE SECTION.
008900*    復帰コード（０：正常、９：入出力エラー）
009000 01  FUKKI-CODE30                PIC 9(01).
009100*
009200 PROCEDURE DIVISION USING FUKKI-CODE30.
009300*****************************************************************
009400* セクション名：MAIN-RTN
009500* 概要　　　　：従業員マスタを開き、一覧を表示して、格納するか
009600*　　　　　　　 F002 が押されるかエラーになるまで対話する。
009700*****************************************************************
009800 MAIN-RTN SECTION.
009900 MAIN-010.
010000     OPEN I-O JUGYOIN-MST.
010100     MOVE 0 TO FUKKI-CODE30.
010200     MOVE "0" TO END-FLG.
010300     PERFORM GAMEN-RTN.
010400     PERFORM TAIWA-RTN UNTIL END-FLG = "1".
010500     CLOSE JUGYOIN-MST.
010600 MAIN-EXT.
010700     EXIT PROGRAM.
010800*****************************************************************
010900* セクション名：GAMEN-RTN
011000* 概要　　　　：職級２の従業員を副キーの順に読み、先頭15人を
011100*　　　　　　　 一覧に表示する。埋まらない行は空白のまま。
011200*****************************************************************
011300 GAMEN-RTN SECTION.
011400 GAMEN-010.
011500     MOVE SPACE TO SALFMT30.
011600     PERFORM HIZUKE-RTN.
011700     MOVE SYS-YYYY TO 処理年.
011800     MOVE SYS-MM TO 処理月.
011900     MOVE SYS-DD TO 処理日.
012000     MOVE 0 TO LOAD-CNT.
012100     MOVE "0" TO EOL-FLG.
012200     MOVE "2" TO JUGYOIN-SYOKKYU.
012300     START JUGYOIN-MST KEY IS = JUGYOIN-SYOKKYU
012400       INVALID KEY
012500         MOVE "1" TO EOL-FLG
012600     END-START.
012700     PERFORM ICHIRAN-RTN
012800         UNTIL EOL-FLG = "1" OR LOAD-CNT >= 15.
012900     MOVE SPACE TO DSP-FUNC DSP-STATUS DSP-MODE.
013000     MOVE "SALFMT30" TO DSP-FORMAT.
013100     MOVE "GRP001" TO DSP-GROUP.
013200     WRITE DSP-REC FROM SALFMT30.
013300     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
013400         MOVE "30001" TO SYSMSG-KEY
013500         PERFORM SYSMSG-RTN
013600         MOVE "1" TO END-FLG
013700         MOVE 9 TO FUKKI-CODE30
013800     END-IF.
013900 GAMEN-EXT.
014000     EXIT.
014100*****************************************************************
014200* セクション名：ICHIRAN-RTN
014300* 概要　　　　：従業員マスタを１件読み、職級２なら一覧の次の行に
014400*　　　　　　　 設定する。職級２以外は読み飛ばす。
014500*****************************************************************
014600 ICHIRAN-RTN SECTION.
014700 ICHIRAN-010.
014800     READ JUGYOIN-MST NEXT RECORD
014900       AT END
015000         MOVE "1" TO EOL-FLG
015100       NOT AT END
015200         IF JUGYOIN-SYOKKYU = "2"
015300             ADD 1 TO LOAD-CNT
015400             MOVE JUGYOIN-BANGO TO 従業員番号 (LOAD-CNT)
015500             MOVE JUGYOIN-SIMEI TO 氏名 (LOAD-CNT)
015600             MOVE JUGYOIN-ZANGYO-TIME TO 残業時間 (LOAD-CNT)
015700         END-IF
015800     END-READ.
015900 ICHIRAN-EXT.
016000     EXIT.
016100*****************************************************************
016200* セクション名：TAIWA-RTN
016300* 概要　　　　：一覧画面を読み込み、押下キーに応じて処理する。
016400*　　　　　　　 F002：終了　F003：格納して終了　その他：無効キー
016500*****************************************************************
016600 TAIWA-RTN SECTION.
016700 TAIWA-010.
016800     MOVE SPACE TO DSPMSG-KEY.
016900     MOVE "NE" TO DSP-MODE.
017000     MOVE "GRP001" TO DSP-GROUP.
017100     READ DSP-FILE INTO SALFMT30.
017200     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
017300         MOVE "30001" TO SYSMSG-KEY
017400         PERFORM SYSMSG-RTN
017500         MOVE "1" TO END-FLG
017600         MOVE 9 TO FUKKI-CODE30
017700         GO TO TAIWA-EXT
017800     END-IF.
017900     EVALUATE DSP-FUNC
018000       WHEN "F002"
018100         MOVE "1" TO END-FLG
018200       WHEN "F003"
018300         MOVE 0 TO STORE-CNT
018400         PERFORM KOSIN-RTN UNTIL END-FLG = "1"
018500       WHEN OTHER
018600         IF DSPMSG-KEY = SPACE
018700             MOVE "30001" TO DSPMSG-KEY
018800         END-IF
018900         PERFORM DSPMSG-RTN
019000     END-EVALUATE.
019100 TAIWA-EXT.
019200     EXIT.
019300*****************************************************************
019400* セクション名：KOSIN-RTN
019500* 概要　　　　：一覧の１行の残業時間を従業員マスタに格納する。
019600*　　　　　　　 15行を超えるか、従業員番号が空白の行で終了する。
019700*****************************************************************
019800 KOSIN-RTN SECTION.
019900 KOSIN-010.
020000     ADD 1 TO STORE-CNT.
020100     IF STORE-CNT > 15
020200         MOVE "1" TO END-FLG
020300         GO TO KOSIN-EXT
020400     END-IF.
020500*    従業員番号が空白の行以降は見ない
020600     IF 従業員番号 (STORE-CNT) = SPACE
020700         MOVE "1" TO END-FLG
020800         GO TO KOSIN-EXT
020900     END-IF.
021000     MOVE 従業員番号 (STORE-CNT) TO JUGYOIN-BANGO.
021100     READ JUGYOIN-MST KEY IS JUGYOIN-BANGO
021200       INVALID KEY
021300         MOVE "30002" TO SYSMSG-KEY
021400         PERFORM SYSMSG-RTN
021500         MOVE "1" TO END-FLG
021600         MOVE 9 TO FUKKI-CODE30
021700         GO TO KOSIN-EXT
021800     END-READ.
021900*    残業時間だけを置き換え、他の項目は読んだままとする
022000     MOVE 残業時間 (STORE-CNT) TO JUGYOIN-ZANGYO-TIME.
022100     REWRITE JUGYOIN-REC.
022200     IF MST-STATUS < "00" OR MST-STATUS > "0B"
022300         MOVE "30002" TO SYSMSG-KEY
022400         PERFORM SYSMSG-RTN
022500         MOVE "1" TO END-FLG
022600         MOVE 9 TO FUKKI-CODE30
022700     END-IF.
022800 KOSIN-EXT.
022900     EXIT.
023000*****************************************************************
023100* セクション名：HIZUKE-RTN
023200* 概要　　　　：システム日付を取り出し、西暦４桁年と８桁日付を
023300*　　　　　　　 編集する。YY が60未満なら2000年代とする。
023400*****************************************************************
023500 HIZUKE-RTN SECTION.
023600 HIZUKE-010.
023700     ACCEPT SYS-YMD FROM DATE.
023800     IF SYS-YY < 60
023900         COMPUTE SYS-YYYY = 2000 + SYS-YY
024000         MOVE 20 TO SYS-CC
024100     ELSE
024200         COMPUTE SYS-YYYY = 1900 + SYS-YY
024300         MOVE 19 TO SYS-CC
024400     END-IF.
024500     MOVE SYS-YMD-R TO SYS-YMD6.
024600 HIZUKE-EXT.
024700     EXIT.
024800*****************************************************************
024900* セクション名：DSPMSG-RTN
025000* 概要　　　　：DSPMSG-KEY のメッセージを画面に表示する。
025100*　　　　　　　 テーブルにない番号は全角空白を表示する。
025200*****************************************************************
025300 DSPMSG-RTN SECTION.
025400 DSPMSG-010.
025500     MOVE DSPMSG-KEY TO メッセージ番号.
025600     SET DSPMSG-IDX TO 1.
025700     SEARCH DSPMSG
025800       AT END
025900         MOVE SPACE TO メッセージ
026000       WHEN DSPMSG-ID (DSPMSG-IDX) = DSPMSG-KEY
026100         MOVE DSPMSG-TEXT (DSPMSG-IDX) TO メッセージ
026200     END-SEARCH.
026300     MOVE SPACE TO DSP-FUNC DSP-STATUS.
026400     MOVE "CL" TO DSP-MODE.
026500     MOVE "SALFMT30" TO DSP-FORMAT.
026600     MOVE "GRP001" TO DSP-GROUP.
026700     WRITE DSP-REC FROM SALFMT30.
026800     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
026900         MOVE "30001" TO SYSMSG-KEY
027000         PERFORM SYSMSG-RTN
027100         MOVE "1" TO END-FLG
027200         MOVE 9 TO FUKKI-CODE30
027300     END-IF.
027400 DSPMSG-EXT.
027500     EXIT.
027600*****************************************************************
027700* セクション名：SYSMSG-RTN
027800* 概要　　　　：SYSMSG-KEY のメッセージを SYSERR に出力する。
027900*　　　　　　　 テーブルにない番号は番号だけを出力する。
028000*****************************************************************
028100 SYSMSG-RTN SECTION.
028200 SYSMSG-010.
028300     SET SYSMSG-IDX TO 1.
028400     SEARCH SYSMSG
028500       AT END
028600         DISPLAY SYSMSG-KEY UPON SYSERR-OUT
028700       WHEN SYSMSG-ID (SYSMSG-IDX) = SYSMSG-KEY
028800         DISPLAY SYSMSG-KEY " " SYSMSG-TEXT (SYSMSG-IDX)
028900             UPON SYSERR-OUT
029000     END-SEARCH.
029100 SYSMSG-EXT.
029200     EXIT.

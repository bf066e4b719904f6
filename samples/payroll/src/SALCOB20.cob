000100*****************************************************************
000200* プログラム名：SALCOB20
000300* 日本語名　　：従業員修正・削除（従業員番号入力）
000400* 概要　　　　：従業員番号入力画面（SALFMT20）で入力された従業員
000500*　　　　　　　 を従業員マスタから読み、修正・削除画面のプログラム
000600*　　　　　　　 SALCOB21 を呼び出す。E000 で検索し、F002 で
000700*　　　　　　　 メニューに戻る。
000800* 呼出し形式　：CALL "SALCOB20" USING SYORI-MODE20 FUKKI-CODE20
000900* 引数　　　　：SYORI-MODE20　処理モード（２：修正、３：削除）
001000*　　　　　　　 FUKKI-CODE20　復帰コード（０：正常、９：異常）
001100* 使用ファイル：DSP-FILE（DSPFILE）画面ファイル
001200*　　　　　　　 JUGYOIN-MST（SALMST01）従業員マスタ　入出力
001300*　　　　　　　 （SALCOB21 と接続とレコード領域を共用する）
001400* 呼出し元　　：SALCOB00
001500* 呼出し先　　：SALCOB21
001600* 作成日　　　：2004/04/01
001700* 作成者　　　：給与システム開発グループ
001800* 変更履歴　　：
001900*****************************************************************
002000 IDENTIFICATION DIVISION.
002100 PROGRAM-ID.    SALCOB20.
002200*
002300 ENVIRONMENT DIVISION.
002400 CONFIGURATION SECTION.
002500 SPECIAL-NAMES.
002600     SYSERR IS SYSERR-OUT.
002700 INPUT-OUTPUT SECTION.
002800 FILE-CONTROL.
002900*    画面ファイル（SALCOB00 が開いたものを共用する）
003000     SELECT DSP-FILE ASSIGN TO GS-DSPFILE
003100         SYMBOLIC DESTINATION IS "DSP"
003200         FORMAT IS DSP-FORMAT
003300         GROUP IS DSP-GROUP
003400         PROCESSING MODE IS DSP-MODE
003500         SELECTED FUNCTION IS DSP-FUNC
003600         FILE STATUS IS DSP-STATUS.
003700*    従業員マスタ
003800     SELECT JUGYOIN-MST ASSIGN TO SALMST01
003900         ORGANIZATION IS INDEXED
004000         ACCESS MODE IS DYNAMIC
004100         RECORD KEY IS JUGYOIN-BANGO
004200         ALTERNATE RECORD KEY IS JUGYOIN-SYOKKYU WITH DUPLICATES
004300         FILE STATUS IS MST-STATUS.
004400*
004500 DATA DIVISION.
004600 FILE SECTION.
004700 FD  DSP-FILE IS EXTERNAL.
004800 01  DSP-REC                     PIC X(2000).
004900*    SALCOB21 が読んだレコードを書き換え・削除する
005000 FD  JUGYOIN-MST IS EXTERNAL.
005100     COPY JUGYOIN.
005200*
005300 WORKING-STORAGE SECTION.
005400*    画面ファイル制御項目
005500     COPY DSPCTL.
005600*    従業員番号入力画面レコード
005700     COPY SALFMT20.
005800*    システム日付
005900     COPY SALDATE.
006000*    従業員マスタの入出力状態
006100 01  MST-STATUS                  PIC X(02).
006200*    終了指示（１：終了）、エラー指示（１：エラーあり）
006300 01  END-FLG                     PIC X(01).
006400 01  ERR-FLG                     PIC X(01).
006500*    SALCOB21 との受渡し項目
006600 01  SYORI-MODE21                PIC 9(01).
006700 01  FUKKI-CODE21                PIC 9(01).
006800*    画面メッセージテーブル
006900 01  DSPMSG-TBL.
007000     03  FILLER                  PIC X(05)  VALUE "20001".
007100     03  FILLER                  PIC N(30)  VALUE
007200         NC"押下したアテンションキーは無効です".
007300     03  FILLER                  PIC X(05)  VALUE "20002".
007400     03  FILLER                  PIC N(30)  VALUE
007500         NC"従業員番号は必ず入力して下さい".
007600     03  FILLER                  PIC X(05)  VALUE "20003".
007700     03  FILLER                  PIC N(30)  VALUE
007800         NC"指定の従業員番号が従業員マスタに存在しません".
007900 01  DSPMSG-AREA  REDEFINES  DSPMSG-TBL.
008000     03  DSPMSG  OCCURS 3 TIMES  INDEXED BY DSPMSG-IDX.
008100         05  DSPMSG-ID           PIC X(05).
008200         05  DSPMSG-TEXT         PIC N(30).
008300 01  DSPMSG-KEY                  PIC X(05).
008400*    システムメッセージテーブル
008500 01  SYSMSG-TBL.
008600     03  FILLER                  PIC X(05)  VALUE "20001".
008700     03  FILLER                  PIC N(30)  VALUE
008800         NC"画面Ｉ／Ｏエラー".
008900 01  SYSMSG-AREA  REDEFINES  SYSMSG-TBL.
009000     03  SYSMSG  OCCURS 1 TIMES  INDEXED BY SYSMSG-IDX.
009100         05  SYSMSG-ID           PIC X(05).
009200         05  SYSMSG-TEXT         PIC N(30).
009300 01  SYSMSG-KEY                  PIC X(05).
009400*
009500 LINKAGE SECTION.
009600*    処理モード（２：修正、３：削除）
009700 01  SYORI-MODE20                PIC 9(01).
009800*    復帰コード（０：正常、９：入出力エラー）
009900 01  FUKKI-CODE20                PIC 9(01).
010000*
010100 PROCEDURE DIVISION USING SYORI-MODE20 FUKKI-CODE20.
010200*****************************************************************
010300* セクション名：MAIN-RTN
010400* 概要　　　　：従業員マスタを開き、F002 が押されるかエラーに
010500*　　　　　　　 なるまで従業員番号入力画面の対話を繰り返す。
010600*****************************************************************
010700 MAIN-RTN SECTION.
010800 MAIN-010.
010900     OPEN I-O JUGYOIN-MST.
011000     MOVE 0 TO FUKKI-CODE20.
011100     MOVE "0" TO END-FLG.
011200     PERFORM GAMEN-RTN.
011300     PERFORM TAIWA-RTN UNTIL END-FLG = "1".
011400     CLOSE JUGYOIN-MST.
011500 MAIN-EXT.
011600     EXIT PROGRAM.
011700*****************************************************************
011800* セクション名：GAMEN-RTN
011900* 概要　　　　：従業員番号入力画面を初期表示する。
012000*　　　　　　　 処理名は処理モードにより修正または削除とする。
012100*****************************************************************
012200 GAMEN-RTN SECTION.
012300 GAMEN-010.
012400     MOVE SPACE TO SALFMT20.
012500     IF SYORI-MODE20 = 2
012600         MOVE NC"修正" TO 処理名
012700     ELSE
012800         MOVE NC"削除" TO 処理名
012900     END-IF.
013000     PERFORM HIZUKE-RTN.
013100     MOVE SYS-YYYY TO 処理年.
013200     MOVE SYS-MM TO 処理月.
013300     MOVE SYS-DD TO 処理日.
013400     MOVE SPACE TO DSP-FUNC DSP-STATUS DSP-MODE.
013500     MOVE "SALFMT20" TO DSP-FORMAT.
013600     MOVE "GRP001" TO DSP-GROUP.
013700     WRITE DSP-REC FROM SALFMT20.
013800     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
013900         MOVE "20001" TO SYSMSG-KEY
014000         PERFORM SYSMSG-RTN
014100         MOVE "1" TO END-FLG
014200         MOVE 9 TO FUKKI-CODE20
014300     END-IF.
014400 GAMEN-EXT.
014500     EXIT.
014600*****************************************************************
014700* セクション名：TAIWA-RTN
014800* 概要　　　　：従業員番号入力画面を読み込み、押下キーに応じて
014900*　　　　　　　 処理する。
015000*　　　　　　　 F002：終了　E000：検索　その他：無効キー
015100*****************************************************************
015200 TAIWA-RTN SECTION.
015300 TAIWA-010.
015400     MOVE SPACE TO DSPMSG-KEY.
015500     MOVE "NE" TO DSP-MODE.
015600     MOVE "GRP001" TO DSP-GROUP.
015700     READ DSP-FILE INTO SALFMT20.
015800     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
015900         MOVE "20001" TO SYSMSG-KEY
016000         PERFORM SYSMSG-RTN
016100         MOVE "1" TO END-FLG
016200         MOVE 9 TO FUKKI-CODE20
016300         GO TO TAIWA-EXT
016400     END-IF.
016500     EVALUATE DSP-FUNC
016600       WHEN "F002"
016700         MOVE "1" TO END-FLG
016800       WHEN "E000"
016900         PERFORM KENSAKU-RTN
017000       WHEN OTHER
017100         IF DSPMSG-KEY = SPACE
017200             MOVE "20001" TO DSPMSG-KEY
017300         END-IF
017400         PERFORM DSPMSG-RTN
017500     END-EVALUATE.
017600 TAIWA-EXT.
017700     EXIT.
017800*****************************************************************
017900* セクション名：KENSAKU-RTN
018000* 概要　　　　：従業員番号を検査して従業員を読み、SALCOB21 を
018100*　　　　　　　 呼び出す。SALCOB21 が正常に戻れば空の入力画面を
018200*　　　　　　　 表示し、異常なら復帰コードを引き継いで終了する。
018300*****************************************************************
018400 KENSAKU-RTN SECTION.
018500 KENSAKU-010.
018600     MOVE "0" TO ERR-FLG.
018700     PERFORM CHECK-RTN.
018800     IF ERR-FLG = "0"
018900         MOVE SYORI-MODE20 TO SYORI-MODE21
019000         MOVE 0 TO FUKKI-CODE21
019100         CALL "SALCOB21" USING SYORI-MODE21 FUKKI-CODE21
019200         IF FUKKI-CODE21 = 0
019300             PERFORM GAMEN-RTN
019400         ELSE
019500             MOVE FUKKI-CODE21 TO FUKKI-CODE20
019600             MOVE "1" TO END-FLG
019700         END-IF
019800     ELSE
019900         PERFORM DSPMSG-RTN
020000     END-IF.
020100 KENSAKU-EXT.
020200     EXIT.
020300*****************************************************************
020400* セクション名：CHECK-RTN
020500* 概要　　　　：従業員番号を検査し、従業員マスタを読む。
020600*　　　　　　　 空白の番号も読む（メッセージは未入力のまま）。
020700*****************************************************************
020800 CHECK-RTN SECTION.
020900 CHECK-010.
021000*    従業員番号は必須
021100     IF 従業員番号 = SPACE
021200         MOVE "R" TO 従業員番号制御 (3:1)
021300         IF DSPMSG-KEY = SPACE
021400             MOVE "20002" TO DSPMSG-KEY
021500         END-IF
021600         MOVE "1" TO ERR-FLG
021700     END-IF.
021800*    従業員マスタに存在すること
021900     MOVE 従業員番号 TO JUGYOIN-BANGO.
022000     READ JUGYOIN-MST KEY IS JUGYOIN-BANGO
022100       INVALID KEY
022200         MOVE "R" TO 従業員番号制御 (3:1)
022300         IF DSPMSG-KEY = SPACE
022400             MOVE "20003" TO DSPMSG-KEY
022500         END-IF
022600         MOVE "1" TO ERR-FLG
022700     END-READ.
022800 CHECK-EXT.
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
026500     MOVE "SALFMT20" TO DSP-FORMAT.
026600     MOVE "GRP001" TO DSP-GROUP.
026700     WRITE DSP-REC FROM SALFMT20.
026800     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
026900         MOVE "20001" TO SYSMSG-KEY
027000         PERFORM SYSMSG-RTN
027100         MOVE "1" TO END-FLG
027200         MOVE 9 TO FUKKI-CODE20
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

000100*****************************************************************
000200* プログラム名：SALCOB10
000300* 日本語名　　：従業員登録
000400* 概要　　　　：従業員登録画面（SALFMT10）で入力された従業員を
000500*　　　　　　　 従業員マスタに登録する。F003 で登録し、F002 で
000600*　　　　　　　 メニューに戻る。登録後は空の画面を表示する。
000700* 呼出し形式　：CALL "SALCOB10" USING FUKKI-CODE10
000800* 引数　　　　：FUKKI-CODE10　復帰コード（０：正常、９：異常）
000900* 使用ファイル：DSP-FILE（DSPFILE）画面ファイル
001000*　　　　　　　 JUGYOIN-MST（SALMST01）従業員マスタ　入出力
001100* 呼出し元　　：SALCOB00
001200* 作成日　　　：2004/04/01
001300* 作成者　　　：給与システム開発グループ
001400* 変更履歴　　：
001500*****************************************************************
001600 IDENTIFICATION DIVISION.
001700 PROGRAM-ID.    SALCOB10.
001800*
001900 ENVIRONMENT DIVISION.
002000 CONFIGURATION SECTION.
002100 SPECIAL-NAMES.
002200     SYSERR IS SYSERR-OUT.
002300 INPUT-OUTPUT SECTION.
002400 FILE-CONTROL.
002500*    画面ファイル（SALCOB00 が開いたものを共用する）
002600     SELECT DSP-FILE ASSIGN TO GS-DSPFILE
002700         SYMBOLIC DESTINATION IS "DSP"
002800         FORMAT IS DSP-FORMAT
002900         GROUP IS DSP-GROUP
003000         PROCESSING MODE IS DSP-MODE
003100         SELECTED FUNCTION IS DSP-FUNC
003200         FILE STATUS IS DSP-STATUS.
003300*    従業員マスタ
003400     SELECT JUGYOIN-MST ASSIGN TO SALMST01
003500         ORGANIZATION IS INDEXED
003600         ACCESS MODE IS DYNAMIC
003700         RECORD KEY IS JUGYOIN-BANGO
003800         ALTERNATE RECORD KEY IS JUGYOIN-SYOKKYU WITH DUPLICATES
003900         FILE STATUS IS MST-STATUS.
004000*
004100 DATA DIVISION.
004200 FILE SECTION.
004300 FD  DSP-FILE IS EXTERNAL.
004400 01  DSP-REC                     PIC X(2000).
004500 FD  JUGYOIN-MST.
004600     COPY JUGYOIN.
004700*
004800 WORKING-STORAGE SECTION.
004900*    画面ファイル制御項目
005000     COPY DSPCTL.
005100*    従業員登録画面レコード
005200     COPY SALFMT10.
005300*    システム日付
005400     COPY SALDATE.
005500*    従業員マスタの入出力状態
005600 01  MST-STATUS                  PIC X(02).
005700*    終了指示（１：終了）、エラー指示（１：エラーあり）
005800 01  END-FLG                     PIC X(01).
005900 01  ERR-FLG                     PIC X(01).
006000*    画面メッセージテーブル
006100 01  DSPMSG-TBL.
006200     03  FILLER                  PIC X(05)  VALUE "10001".
006300     03  FILLER                  PIC N(30)  VALUE
006400         NC"押下したアテンションキーは無効です".
006500     03  FILLER                  PIC X(05)  VALUE "10002".
006600     03  FILLER                  PIC N(30)  VALUE
006700         NC"従業員番号は必ず入力して下さい".
006800     03  FILLER                  PIC X(05)  VALUE "10003".
006900     03  FILLER                  PIC N(30)  VALUE
007000         NC"職級は１または２で入力して下さい".
007100 01  DSPMSG-AREA  REDEFINES  DSPMSG-TBL.
007200     03  DSPMSG  OCCURS 3 TIMES  INDEXED BY DSPMSG-IDX.
007300         05  DSPMSG-ID           PIC X(05).
007400         05  DSPMSG-TEXT         PIC N(30).
007500 01  DSPMSG-KEY                  PIC X(05).
007600*    システムメッセージテーブル
007700 01  SYSMSG-TBL.
007800     03  FILLER                  PIC X(05)  VALUE "10001".
007900     03  FILLER                  PIC N(30)  VALUE
008000         NC"画面Ｉ／Ｏエラー".
008100     03  FILLER                  PIC X(05)  VALUE "10002".
008200     03  FILLER                  PIC N(30)  VALUE
008300         NC"従業員マスタＩ／Ｏエラー".
008400 01  SYSMSG-AREA  REDEFINES  SYSMSG-TBL.
008500     03  SYSMSG  OCCURS 2 TIMES  INDEXED BY SYSMSG-IDX.
008600         05  SYSMSG-ID           PIC X(05).
008700         05  SYSMSG-TEXT         PIC N(30).
008800 01  SYSMSG-KEY                  PIC X(05).
008900*
009000 LINKAGE SECTION.
009100*    復帰コード（０：正常、９：入出力エラー）
009200 01  FUKKI-CODE10                PIC 9(01).
009300*
009400 PROCEDURE DIVISION USING FUKKI-CODE10.
009500*****************************************************************
009600* セクション名：MAIN-RTN
009700* 概要　　　　：従業員マスタを開き、F002 が押されるかエラーに
009800*　　　　　　　 なるまで登録画面の対話を繰り返す。
009900*****************************************************************
010000 MAIN-RTN SECTION.
010100 MAIN-010.
010200     OPEN I-O JUGYOIN-MST.
010300     MOVE 0 TO FUKKI-CODE10.
010400     MOVE "0" TO END-FLG.
010500     PERFORM GAMEN-RTN.
010600     PERFORM TAIWA-RTN UNTIL END-FLG = "1".
010700     CLOSE JUGYOIN-MST.
010800 MAIN-EXT.
010900     EXIT PROGRAM.
011000*****************************************************************
011100* セクション名：GAMEN-RTN
011200* 概要　　　　：登録画面を初期表示する。入力項目はすべて空白。
011300*****************************************************************
011400 GAMEN-RTN SECTION.
011500 GAMEN-010.
011600     MOVE SPACE TO SALFMT10.
011700     PERFORM HIZUKE-RTN.
011800     MOVE SYS-YYYY TO 処理年.
011900     MOVE SYS-MM TO 処理月.
012000     MOVE SYS-DD TO 処理日.
012100     MOVE SPACE TO DSP-FUNC DSP-STATUS DSP-MODE.
012200     MOVE "SALFMT10" TO DSP-FORMAT.
012300     MOVE "GRP001" TO DSP-GROUP.
012400     WRITE DSP-REC FROM SALFMT10.
012500     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
012600         MOVE "10001" TO SYSMSG-KEY
012700         PERFORM SYSMSG-RTN
012800         MOVE "1" TO END-FLG
012900         MOVE 9 TO FUKKI-CODE10
013000     END-IF.
013100 GAMEN-EXT.
013200     EXIT.
013300*****************************************************************
013400* セクション名：TAIWA-RTN
013500* 概要　　　　：登録画面を読み込み、押下キーに応じて処理する。
013600*　　　　　　　 F002：終了　F003：登録　その他：無効キー
013700*****************************************************************
013800 TAIWA-RTN SECTION.
013900 TAIWA-010.
014000     MOVE SPACE TO DSPMSG-KEY.
014100     MOVE "NE" TO DSP-MODE.
014200     MOVE "GRP001" TO DSP-GROUP.
014300     READ DSP-FILE INTO SALFMT10.
014400     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
014500         MOVE "10001" TO SYSMSG-KEY
014600         PERFORM SYSMSG-RTN
014700         MOVE "1" TO END-FLG
014800         MOVE 9 TO FUKKI-CODE10
014900         GO TO TAIWA-EXT
015000     END-IF.
015100     EVALUATE DSP-FUNC
015200       WHEN "F002"
015300         MOVE "1" TO END-FLG
015400       WHEN "F003"
015500         PERFORM TOROKU-RTN
015600       WHEN OTHER
015700         IF DSPMSG-KEY = SPACE
015800             MOVE "10001" TO DSPMSG-KEY
015900         END-IF
016000         PERFORM DSPMSG-RTN
016100     END-EVALUATE.
016200 TAIWA-EXT.
016300     EXIT.
016400*****************************************************************
016500* セクション名：TOROKU-RTN
016600* 概要　　　　：入力を検査し、誤りがなければ従業員を登録して
016700*　　　　　　　 空の画面を表示する。誤りがあればメッセージを表示。
016800*****************************************************************
016900 TOROKU-RTN SECTION.
017000 TOROKU-010.
017100     MOVE "0" TO ERR-FLG.
017200     PERFORM CHECK-RTN.
017300     IF ERR-FLG = "0"
017400         PERFORM WRITE-RTN
017500         PERFORM GAMEN-RTN
017600     ELSE
017700         PERFORM DSPMSG-RTN
017800     END-IF.
017900 TOROKU-EXT.
018000     EXIT.
018100*****************************************************************
018200* セクション名：CHECK-RTN
018300* 概要　　　　：入力項目を検査する。誤りの項目には制御部の３桁目
018400*　　　　　　　 に R を設定し、最初の誤りのメッセージを表示する。
018500*****************************************************************
018600 CHECK-RTN SECTION.
018700 CHECK-010.
018800*    従業員番号は必須
018900     IF 従業員番号 = SPACE
019000         MOVE "R" TO 従業員番号制御 (3:1)
019100         IF DSPMSG-KEY = SPACE
019200             MOVE "10002" TO DSPMSG-KEY
019300         END-IF
019400         MOVE "1" TO ERR-FLG
019500     END-IF.
019600*    職級は１または２
019700     IF 職級 NOT = "1" AND 職級 NOT = "2"
019800         MOVE "R" TO 職級制御 (3:1)
019900         IF DSPMSG-KEY = SPACE
020000             MOVE "10003" TO DSPMSG-KEY
020100         END-IF
020200         MOVE "1" TO ERR-FLG
020300     END-IF.
020400 CHECK-EXT.
020500     EXIT.
020600*****************************************************************
020700* セクション名：WRITE-RTN
020800* 概要　　　　：画面の入力から従業員マスタのレコードを作成して
020900*　　　　　　　 書き出す。登録年月日は当日、残業時間はゼロ。
021000*****************************************************************
021100 WRITE-RTN SECTION.
021200 WRITE-010.
021300     MOVE 従業員番号 TO JUGYOIN-BANGO.
021400     MOVE 氏名 TO JUGYOIN-SIMEI.
021500     MOVE 英数項目 TO JUGYOIN-X8.
021600     MOVE 日本語項目 TO JUGYOIN-N20.
021700     MOVE 入社年月日 TO JUGYOIN-NYUSYA-YMD.
021800     MOVE 職級 TO JUGYOIN-SYOKKYU.
021900     MOVE 基本給 TO JUGYOIN-KIHON.
022000     MOVE 特別手当 TO JUGYOIN-TOKUBETU.
022100     MOVE 時間外手当 TO JUGYOIN-ZANGYO.
022200     MOVE 0 TO JUGYOIN-ZANGYO-TIME.
022300     MOVE 0 TO JUGYOIN-P9.
022400     PERFORM HIZUKE-RTN.
022500     MOVE SYS-YMD8-R TO JUGYOIN-TOROKU-YMD.
022600     MOVE 0 TO JUGYOIN-KOSIN-YMD.
022700     WRITE JUGYOIN-REC.
022800*    登録済みの従業員番号もエラーとなる
022900     IF MST-STATUS < "00" OR MST-STATUS > "0B"
023000         MOVE "10002" TO SYSMSG-KEY
023100         PERFORM SYSMSG-RTN
023200         MOVE "1" TO END-FLG
023300         MOVE 9 TO FUKKI-CODE10
023400     END-IF.
023500 WRITE-EXT.
023600     EXIT.
023700*****************************************************************
023800* セクション名：HIZUKE-RTN
023900* 概要　　　　：システム日付を取り出し、西暦４桁年と８桁日付を
024000*　　　　　　　 編集する。YY が60未満なら2000年代とする。
024100*****************************************************************
024200 HIZUKE-RTN SECTION.
024300 HIZUKE-010.
024400     ACCEPT SYS-YMD FROM DATE.
024500     IF SYS-YY < 60
024600         COMPUTE SYS-YYYY = 2000 + SYS-YY
024700         MOVE 20 TO SYS-CC
024800     ELSE
024900         COMPUTE SYS-YYYY = 1900 + SYS-YY
025000         MOVE 19 TO SYS-CC
025100     END-IF.
025200     MOVE SYS-YMD-R TO SYS-YMD6.
025300 HIZUKE-EXT.
025400     EXIT.
025500*****************************************************************
025600* セクション名：DSPMSG-RTN
025700* 概要　　　　：DSPMSG-KEY のメッセージを画面に表示する。
025800*　　　　　　　 テーブルにない番号は全角空白を表示する。
025900*****************************************************************
026000 DSPMSG-RTN SECTION.
026100 DSPMSG-010.
026200     MOVE DSPMSG-KEY TO メッセージ番号.
026300     SET DSPMSG-IDX TO 1.
026400     SEARCH DSPMSG
026500       AT END
026600         MOVE SPACE TO メッセージ
026700       WHEN DSPMSG-ID (DSPMSG-IDX) = DSPMSG-KEY
026800         MOVE DSPMSG-TEXT (DSPMSG-IDX) TO メッセージ
026900     END-SEARCH.
027000     MOVE SPACE TO DSP-FUNC DSP-STATUS.
027100     MOVE "CL" TO DSP-MODE.
027200     MOVE "SALFMT10" TO DSP-FORMAT.
027300     MOVE "GRP001" TO DSP-GROUP.
027400     WRITE DSP-REC FROM SALFMT10.
027500     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
027600         MOVE "10001" TO SYSMSG-KEY
027700         PERFORM SYSMSG-RTN
027800         MOVE "1" TO END-FLG
027900         MOVE 9 TO FUKKI-CODE10
028000     END-IF.
028100 DSPMSG-EXT.
028200     EXIT.
028300*****************************************************************
028400* セクション名：SYSMSG-RTN
028500* 概要　　　　：SYSMSG-KEY のメッセージを SYSERR に出力する。
028600*　　　　　　　 テーブルにない番号は番号だけを出力する。
028700*****************************************************************
028800 SYSMSG-RTN SECTION.
028900 SYSMSG-010.
029000     SET SYSMSG-IDX TO 1.
029100     SEARCH SYSMSG
029200       AT END
029300         DISPLAY SYSMSG-KEY UPON SYSERR-OUT
029400       WHEN SYSMSG-ID (SYSMSG-IDX) = SYSMSG-KEY
029500         DISPLAY SYSMSG-KEY " " SYSMSG-TEXT (SYSMSG-IDX)
029600             UPON SYSERR-OUT
029700     END-SEARCH.
029800 SYSMSG-EXT.
029900     EXIT.

000100*****************************************************************
000200* プログラム名：SALCOB00
000300* 日本語名　　：給与計算サンプル　メインメニュー
000400* 概要　　　　：メニュー画面（SALFMT00）を表示し、入力された
000500*　　　　　　　 選択番号に応じて各機能プログラムを呼び出す。
000600*　　　　　　　 １：従業員登録（SALCOB10）
000700*　　　　　　　 ２：従業員修正（SALCOB20　処理モード２）
000800*　　　　　　　 ３：従業員削除（SALCOB20　処理モード３）
000900*　　　　　　　 ４：残業時間入力（SALCOB30）
001000*　　　　　　　 ５：給与明細書印刷（SALCOB40）
001100*　　　　　　　 Ｘ：終了
001200* 呼出し形式　：主プログラム（実行単位の開始点）
001300* 使用ファイル：DSP-FILE（DSPFILE）画面ファイル　入出力
001400* 呼出し先　　：SALCOB10, SALCOB20, SALCOB30, SALCOB40
001500* 作成日　　　：2004/04/01
001600* 作成者　　　：給与システム開発グループ
001700* 変更履歴　　：
001800*****************************************************************
001900 IDENTIFICATION DIVISION.
002000 PROGRAM-ID.    SALCOB00.
002100*
002200 ENVIRONMENT DIVISION.
002300 CONFIGURATION SECTION.
002400 SPECIAL-NAMES.
002500     SYSERR IS SYSERR-OUT.
002600 INPUT-OUTPUT SECTION.
002700 FILE-CONTROL.
002800*    画面ファイル（全プログラムで共用する）
002900     SELECT DSP-FILE ASSIGN TO GS-DSPFILE
003000         SYMBOLIC DESTINATION IS "DSP"
003100         FORMAT IS DSP-FORMAT
003200         GROUP IS DSP-GROUP
003300         PROCESSING MODE IS DSP-MODE
003400         SELECTED FUNCTION IS DSP-FUNC
003500         FILE STATUS IS DSP-STATUS.
003600*
003700 DATA DIVISION.
003800 FILE SECTION.
003900 FD  DSP-FILE IS EXTERNAL.
004000 01  DSP-REC                     PIC X(2000).
004100*
004200 WORKING-STORAGE SECTION.
004300*    画面ファイル制御項目
004400     COPY DSPCTL.
004500*    メニュー画面レコード
004600     COPY SALFMT00.
004700*    システム日付
004800     COPY SALDATE.
004900*    終了指示（１：終了）
005000 01  END-FLG                     PIC X(01).
005100*    機能プログラムとの受渡し項目
005200 01  FUKKI-CODE10                PIC 9(01).
005300 01  SYORI-MODE20                PIC 9(01).
005400 01  FUKKI-CODE20                PIC 9(01).
005500 01  FUKKI-CODE30                PIC 9(01).
005600 01  FUKKI-CODE40                PIC 9(01).
005700*    画面メッセージテーブル
005800 01  DSPMSG-TBL.
005900     03  FILLER                  PIC X(05)  VALUE "00001".
006000     03  FILLER                  PIC N(30)  VALUE
006100         NC"選択番号に誤りがあります".
006200 01  DSPMSG-AREA  REDEFINES  DSPMSG-TBL.
006300     03  DSPMSG  OCCURS 1 TIMES  INDEXED BY DSPMSG-IDX.
006400         05  DSPMSG-ID           PIC X(05).
006500         05  DSPMSG-TEXT         PIC N(30).
006600 01  DSPMSG-KEY                  PIC X(05).
006700*    システムメッセージテーブル
006800 01  SYSMSG-TBL.
006900     03  FILLER                  PIC X(05)  VALUE "00001".
007000     03  FILLER                  PIC N(30)  VALUE
007100         NC"画面Ｉ／Ｏエラー".
007200     03  FILLER                  PIC X(05)  VALUE "00002".
007300     03  FILLER                  PIC N(30)  VALUE
007400         NC"給与明細書印刷が正常に出力されました".
007500     03  FILLER                  PIC X(05)  VALUE "00003".
007600     03  FILLER                  PIC N(30)  VALUE
007700         NC"給与明細書印刷が異常終了しました".
007800 01  SYSMSG-AREA  REDEFINES  SYSMSG-TBL.
007900     03  SYSMSG  OCCURS 3 TIMES  INDEXED BY SYSMSG-IDX.
008000         05  SYSMSG-ID           PIC X(05).
008100         05  SYSMSG-TEXT         PIC N(30).
008200 01  SYSMSG-KEY                  PIC X(05).
008300*
008400 PROCEDURE DIVISION.
008500*****************************************************************
008600* セクション名：MAIN-RTN
008700* 概要　　　　：画面ファイルを開き、終了が指示されるまでメニューを
008800*　　　　　　　 表示して選択番号を処理する。
008900*****************************************************************
009000 MAIN-RTN SECTION.
009100 MAIN-010.
009200     MOVE "0" TO END-FLG.
009300     OPEN I-O DSP-FILE.
009400     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
009500*        オープンエラーはファイルを閉じずに終了する
009600         MOVE "00001" TO SYSMSG-KEY
009700         PERFORM SYSMSG-RTN
009800         STOP RUN
009900     END-IF.
010000     PERFORM MENU-GAMEN-RTN.
010100     PERFORM MENU-TAIWA-RTN UNTIL END-FLG = "1".
010200     CLOSE DSP-FILE.
010300     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
010400         MOVE "00001" TO SYSMSG-KEY
010500         PERFORM SYSMSG-RTN
010600     END-IF.
010700     STOP RUN.
010800*****************************************************************
010900* セクション名：MENU-GAMEN-RTN
011000* 概要　　　　：メニュー画面を初期表示する。選択番号は空白とする。
011100*****************************************************************
011200 MENU-GAMEN-RTN SECTION.
011300 MENU-GAMEN-010.
011400     MOVE SPACE TO SALFMT00.
011500     PERFORM HIZUKE-RTN.
011600     MOVE SYS-YYYY TO 処理年.
011700     MOVE SYS-MM TO 処理月.
011800     MOVE SYS-DD TO 処理日.
011900     MOVE SPACE TO 選択番号.
012000     MOVE SPACE TO DSP-FUNC DSP-STATUS DSP-MODE.
012100     MOVE "SALFMT00" TO DSP-FORMAT.
012200     MOVE "GRP001" TO DSP-GROUP.
012300     WRITE DSP-REC FROM SALFMT00.
012400     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
012500         MOVE "00001" TO SYSMSG-KEY
012600         PERFORM SYSMSG-RTN
012700         MOVE "1" TO END-FLG
012800     END-IF.
012900 MENU-GAMEN-EXT.
013000     EXIT.
013100*****************************************************************
013200* セクション名：MENU-TAIWA-RTN
013300* 概要　　　　：メニュー画面を読み込み、選択番号の機能を呼び出す。
013400*　　　　　　　 押下キーは判定しない。
013500*****************************************************************
013600 MENU-TAIWA-RTN SECTION.
013700 MENU-TAIWA-010.
013800     MOVE SPACE TO DSPMSG-KEY.
013900     MOVE "NE" TO DSP-MODE.
014000     READ DSP-FILE INTO SALFMT00.
014100     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
014200         MOVE "00001" TO SYSMSG-KEY
014300         PERFORM SYSMSG-RTN
014400         MOVE "1" TO END-FLG
014500         GO TO MENU-TAIWA-EXT
014600     END-IF.
014700     EVALUATE 選択番号
014800*        従業員登録
014900       WHEN "1"
015000         MOVE 0 TO FUKKI-CODE10
015100         CALL "SALCOB10" USING FUKKI-CODE10
015200         IF FUKKI-CODE10 = 0
015300             PERFORM MENU-GAMEN-RTN
015400         ELSE
015500             MOVE "1" TO END-FLG
015600         END-IF
015700*        従業員修正
015800       WHEN "2"
015900         MOVE 2 TO SYORI-MODE20
016000         PERFORM SALCOB20-CALL-RTN
016100*        従業員削除
016200       WHEN "3"
016300         MOVE 3 TO SYORI-MODE20
016400         PERFORM SALCOB20-CALL-RTN
016500*        残業時間入力
016600       WHEN "4"
016700         MOVE 0 TO FUKKI-CODE30
016800         CALL "SALCOB30" USING FUKKI-CODE30
016900         IF FUKKI-CODE30 = 0
017000             PERFORM MENU-GAMEN-RTN
017100         ELSE
017200             MOVE "1" TO END-FLG
017300         END-IF
017400*        給与明細書印刷（結果に関わらずメニューに戻る）
017500       WHEN "5"
017600         MOVE 0 TO FUKKI-CODE40
017700         CALL "SALCOB40" USING FUKKI-CODE40
017800         IF FUKKI-CODE40 = 0
017900             MOVE "00002" TO SYSMSG-KEY
018000         ELSE
018100             MOVE "00003" TO SYSMSG-KEY
018200         END-IF
018300         PERFORM SYSMSG-RTN
018400         PERFORM MENU-GAMEN-RTN
018500*        終了（大文字のＸのみ）
018600       WHEN "X"
018700         MOVE "1" TO END-FLG
018800*        選択番号の誤り
018900       WHEN OTHER
019000         MOVE "R" TO 選択番号制御 (3:1)
019100         MOVE "00001" TO DSPMSG-KEY
019200         PERFORM DSPMSG-RTN
019300     END-EVALUATE.
019400 MENU-TAIWA-EXT.
019500     EXIT.
019600*****************************************************************
019700* セクション名：SALCOB20-CALL-RTN
019800* 概要　　　　：従業員修正・削除（SALCOB20）を呼び出す。
019900*****************************************************************
020000 SALCOB20-CALL-RTN SECTION.
020100 SALCOB20-CALL-010.
020200     MOVE 0 TO FUKKI-CODE20.
020300     CALL "SALCOB20" USING SYORI-MODE20 FUKKI-CODE20.
020400     IF FUKKI-CODE20 = 0
020500         PERFORM MENU-GAMEN-RTN
020600     ELSE
020700         MOVE "1" TO END-FLG
020800     END-IF.
020900 SALCOB20-CALL-EXT.
021000     EXIT.
021100*****************************************************************
021200* セクション名：HIZUKE-RTN
021300* 概要　　　　：システム日付を取り出し、西暦４桁年と８桁日付を
021400*　　　　　　　 編集する。YY が60未満なら2000年代とする。
021500*****************************************************************
021600 HIZUKE-RTN SECTION.
021700 HIZUKE-010.
021800     ACCEPT SYS-YMD FROM DATE.
021900     IF SYS-YY < 60
022000         COMPUTE SYS-YYYY = 2000 + SYS-YY
022100         MOVE 20 TO SYS-CC
022200     ELSE
022300         COMPUTE SYS-YYYY = 1900 + SYS-YY
022400         MOVE 19 TO SYS-CC
022500     END-IF.
022600     MOVE SYS-YMD-R TO SYS-YMD6.
022700 HIZUKE-EXT.
022800     EXIT.
022900*****************************************************************
023000* セクション名：DSPMSG-RTN
023100* 概要　　　　：DSPMSG-KEY のメッセージを画面に表示する。
023200*　　　　　　　 テーブルにない番号は全角空白を表示する。
023300*****************************************************************
023400 DSPMSG-RTN SECTION.
023500 DSPMSG-010.
023600     MOVE DSPMSG-KEY TO メッセージ番号.
023700     SET DSPMSG-IDX TO 1.
023800     SEARCH DSPMSG
023900       AT END
024000         MOVE SPACE TO メッセージ
024100       WHEN DSPMSG-ID (DSPMSG-IDX) = DSPMSG-KEY
024200         MOVE DSPMSG-TEXT (DSPMSG-IDX) TO メッセージ
024300     END-SEARCH.
024400     MOVE SPACE TO DSP-FUNC DSP-STATUS.
024500     MOVE "CL" TO DSP-MODE.
024600     MOVE "SALFMT00" TO DSP-FORMAT.
024700     MOVE "GRP001" TO DSP-GROUP.
024800     WRITE DSP-REC FROM SALFMT00.
024900     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
025000         MOVE "00001" TO SYSMSG-KEY
025100         PERFORM SYSMSG-RTN
025200         MOVE "1" TO END-FLG
025300     END-IF.
025400 DSPMSG-EXT.
025500     EXIT.
025600*****************************************************************
025700* セクション名：SYSMSG-RTN
025800* 概要　　　　：SYSMSG-KEY のメッセージを SYSERR に出力する。
025900*　　　　　　　 テーブルにない番号は番号だけを出力する。
026000*****************************************************************
026100 SYSMSG-RTN SECTION.
026200 SYSMSG-010.
026300     SET SYSMSG-IDX TO 1.
026400     SEARCH SYSMSG
026500       AT END
026600         DISPLAY SYSMSG-KEY UPON SYSERR-OUT
026700       WHEN SYSMSG-ID (SYSMSG-IDX) = SYSMSG-KEY
026800         DISPLAY SYSMSG-KEY " " SYSMSG-TEXT (SYSMSG-IDX)
026900             UPON SYSERR-OUT
027000     END-SEARCH.
027100 SYSMSG-EXT.
027200     EXIT.

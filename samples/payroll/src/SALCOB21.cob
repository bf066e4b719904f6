000100*****************************************************************
000200* プログラム名：SALCOB21
000300* 日本語名　　：従業員修正・削除（明細）
000400* 概要　　　　：SALCOB20 が読んだ従業員を修正・削除画面
000500*　　　　　　　 （SALFMT21）に表示し、修正モードでは入力内容で
000600*　　　　　　　 レコードを書き換え、削除モードではレコードを
000700*　　　　　　　 削除する。F003 で実行し、F002 で戻る。
000800* 呼出し形式　：CALL "SALCOB21" USING SYORI-MODE21 FUKKI-CODE21
000900* 引数　　　　：SYORI-MODE21　処理モード（２：修正、３：削除）
001000*　　　　　　　 FUKKI-CODE21　復帰コード（０：正常、９：異常）
001100* 使用ファイル：DSP-FILE（DSPFILE）画面ファイル
001200*　　　　　　　 JUGYOIN-MST（SALMST01）従業員マスタ
001300*　　　　　　　 （SALCOB20 が開いた接続とレコード領域を使う。
001400*　　　　　　　 　このプログラムでは開閉しない）
001500* 呼出し元　　：SALCOB20
001600* 作成日　　　：2004/04/01
001700* 作成者　　　：給与システム開発グループ
001800* 変更履歴　　：
001900*****************************************************************
002000 IDENTIFICATION DIVISION.
002100 PROGRAM-ID.    SALCOB21.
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
004900*    SALCOB20 と共用する
005000 FD  JUGYOIN-MST IS EXTERNAL.
005100     COPY JUGYOIN.
005200*
005300 WORKING-STORAGE SECTION.
005400*    画面ファイル制御項目
005500     COPY DSPCTL.
005600*    従業員修正・削除画面レコード
005700     COPY SALFMT21.
005800*    システム日付
005900     COPY SALDATE.
006000*    従業員マスタの入出力状態
006100 01  MST-STATUS                  PIC X(02).
006200*    終了指示（１：終了）、エラー指示（１：エラーあり）
006300 01  END-FLG                     PIC X(01).
006400 01  ERR-FLG                     PIC X(01).
006500*    画面メッセージテーブル
006600 01  DSPMSG-TBL.
006700     03  FILLER                  PIC X(05)  VALUE "21001".
006800     03  FILLER                  PIC N(30)  VALUE
006900         NC"押下したアテンションキーは無効です".
007000     03  FILLER                  PIC X(05)  VALUE "21002".
007100     03  FILLER                  PIC N(30)  VALUE
007200         NC"職級は１または２で入力して下さい".
007300 01  DSPMSG-AREA  REDEFINES  DSPMSG-TBL.
007400     03  DSPMSG  OCCURS 2 TIMES  INDEXED BY DSPMSG-IDX.
007500         05  DSPMSG-ID           PIC X(05).
007600         05  DSPMSG-TEXT         PIC N(30).
007700 01  DSPMSG-KEY                  PIC X(05).
007800*    システムメッセージテーブル
007900 01  SYSMSG-TBL.
008000     03  FILLER                  PIC X(05)  VALUE "21001".
008100     03  FILLER                  PIC N(30)  VALUE
008200         NC"画面Ｉ／Ｏエラー".
008300     03  FILLER                  PIC X(05)  VALUE "21002".
008400     03  FILLER                  PIC N(30)  VALUE
008500         NC"従業員マスタＩ／Ｏエラー".
008600 01  SYSMSG-AREA  REDEFINES  SYSMSG-TBL.
008700     03  SYSMSG  OCCURS 2 TIMES  INDEXED BY SYSMSG-IDX.
008800         05  SYSMSG-ID           PIC X(05).
008900         05  SYSMSG-TEXT         PIC N(30).
009000 01  SYSMSG-KEY                  PIC X(05).
009100*
009200 LINKAGE SECTION.
009300*    処理モード（２：修正、３：削除）
009400 01  SYORI-MODE21                PIC 9(01).
009500*    復帰コード（０：正常、９：入出力エラー）
009600 01  FUKKI-CODE21                PIC 9(01).
009700*
009800 PROCEDURE DIVISION USING SYORI-MODE21 FUKKI-CODE21.
009900*****************************************************************
010000* セクション名：MAIN-RTN
010100* 概要　　　　：修正・削除画面を表示し、１件の修正・削除か F002
010200*　　　　　　　 かエラーで終了する。ファイルは開閉しない。
010300*****************************************************************
010400 MAIN-RTN SECTION.
010500 MAIN-010.
010600     MOVE 0 TO FUKKI-CODE21.
010700     MOVE "0" TO END-FLG.
010800     PERFORM GAMEN-RTN.
010900     PERFORM TAIWA-RTN UNTIL END-FLG = "1".
011000 MAIN-EXT.
011100     EXIT PROGRAM.
011200*****************************************************************
011300* セクション名：GAMEN-RTN
011400* 概要　　　　：読み込んだ従業員を画面に表示する。
011500*　　　　　　　 修正モード：従業員番号は入力不可（X）、他は入力可
011600*　　　　　　　 （U）。削除モード：すべて入力不可（X）。
011700*****************************************************************
011800 GAMEN-RTN SECTION.
011900 GAMEN-010.
012000     MOVE SPACE TO SALFMT21.
012100     PERFORM HIZUKE-RTN.
012200     MOVE SYS-YYYY TO 処理年.
012300     MOVE SYS-MM TO 処理月.
012400     MOVE SYS-DD TO 処理日.
012500     MOVE JUGYOIN-BANGO TO 従業員番号.
012600     MOVE JUGYOIN-SIMEI TO 氏名.
012700     MOVE JUGYOIN-X8 TO 英数項目.
012800     MOVE JUGYOIN-N20 TO 日本語項目.
012900     MOVE JUGYOIN-NYUSYA-YMD TO 入社年月日.
013000     MOVE JUGYOIN-SYOKKYU TO 職級.
013100     MOVE JUGYOIN-KIHON TO 基本給.
013200     MOVE JUGYOIN-TOKUBETU TO 特別手当.
013300     MOVE JUGYOIN-ZANGYO TO 時間外手当.
013400     MOVE "X" TO 従業員番号制御 (4:1).
013500     IF SYORI-MODE21 = 2
013600         MOVE NC"修正" TO 処理名
013700         MOVE "U" TO 氏名制御 (2:1)
013800         MOVE "U" TO 英数項目制御 (2:1)
013900         MOVE "U" TO 日本語項目制御 (2:1)
014000         MOVE "U" TO 入社年月日制御 (2:1)
014100         MOVE "U" TO 職級制御 (2:1)
014200         MOVE "U" TO 基本給制御 (2:1)
014300         MOVE "U" TO 特別手当制御 (2:1)
014400         MOVE "U" TO 時間外手当制御 (2:1)
014500     ELSE
014600         MOVE NC"削除" TO 処理名
014700         MOVE "X" TO 氏名制御 (4:1)
014800         MOVE "X" TO 英数項目制御 (4:1)
014900         MOVE "X" TO 日本語項目制御 (4:1)
015000         MOVE "X" TO 入社年月日制御 (4:1)
015100         MOVE "X" TO 職級制御 (4:1)
015200         MOVE "X" TO 基本給制御 (4:1)
015300         MOVE "X" TO 特別手当制御 (4:1)
015400         MOVE "X" TO 時間外手当制御 (4:1)
015500     END-IF.
015600     MOVE SPACE TO DSP-FUNC DSP-STATUS DSP-MODE.
015700     MOVE "SALFMT21" TO DSP-FORMAT.
015800     MOVE "GRP001" TO DSP-GROUP.
015900     WRITE DSP-REC FROM SALFMT21.
016000     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
016100         MOVE "21001" TO SYSMSG-KEY
016200         PERFORM SYSMSG-RTN
016300         MOVE "1" TO END-FLG
016400         MOVE 9 TO FUKKI-CODE21
016500     END-IF.
016600 GAMEN-EXT.
016700     EXIT.
016800*****************************************************************
016900* セクション名：TAIWA-RTN
017000* 概要　　　　：修正・削除画面を読み込み、押下キーにより処理する。
017100*　　　　　　　 F002：終了　F003：修正または削除　その他：無効キー
017200*****************************************************************
017300 TAIWA-RTN SECTION.
017400 TAIWA-010.
017500     MOVE SPACE TO DSPMSG-KEY.
017600     MOVE "NE" TO DSP-MODE.
017700     MOVE "GRP001" TO DSP-GROUP.
017800     READ DSP-FILE INTO SALFMT21.
017900     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
018000         MOVE "21001" TO SYSMSG-KEY
018100         PERFORM SYSMSG-RTN
018200         MOVE "1" TO END-FLG
018300         MOVE 9 TO FUKKI-CODE21
018400         GO TO TAIWA-EXT
018500     END-IF.
018600     EVALUATE DSP-FUNC
018700       WHEN "F002"
018800         MOVE "1" TO END-FLG
018900       WHEN "F003"
019000         IF SYORI-MODE21 = 2
019100             PERFORM SYUSEI-RTN
019200         ELSE
019300             PERFORM SAKUJO-RTN
019400         END-IF
019500       WHEN OTHER
019600         IF DSPMSG-KEY = SPACE
019700             MOVE "21001" TO DSPMSG-KEY
019800         END-IF
019900         PERFORM DSPMSG-RTN
020000     END-EVALUATE.
020100 TAIWA-EXT.
020200     EXIT.
020300*****************************************************************
020400* セクション名：SYUSEI-RTN
020500* 概要　　　　：職級を検査し、誤りがなければレコードを書き換えて
020600*　　　　　　　 終了する。誤りがあればメッセージを表示する。
020700*****************************************************************
020800 SYUSEI-RTN SECTION.
020900 SYUSEI-010.
021000     MOVE "0" TO ERR-FLG.
021100*    職級は１または２
021200     IF 職級 NOT = "1" AND 職級 NOT = "2"
021300         MOVE "R" TO 職級制御 (3:1)
021400         IF DSPMSG-KEY = SPACE
021500             MOVE "21002" TO DSPMSG-KEY
021600         END-IF
021700         MOVE "1" TO ERR-FLG
021800     END-IF.
021900     IF ERR-FLG = "0"
022000         PERFORM REWRITE-RTN
022100         MOVE "1" TO END-FLG
022200     ELSE
022300         PERFORM DSPMSG-RTN
022400     END-IF.
022500 SYUSEI-EXT.
022600     EXIT.
022700*****************************************************************
022800* セクション名：REWRITE-RTN
022900* 概要　　　　：画面の入力でレコードを書き換える。従業員番号と
023000*　　　　　　　 登録年月日はそのまま、残業時間はゼロ、最終更新
023100*　　　　　　　 年月日は当日とする。
023200*****************************************************************
023300 REWRITE-RTN SECTION.
023400 REWRITE-010.
023500     MOVE 氏名 TO JUGYOIN-SIMEI.
023600     MOVE 英数項目 TO JUGYOIN-X8.
023700     MOVE 日本語項目 TO JUGYOIN-N20.
023800     MOVE 入社年月日 TO JUGYOIN-NYUSYA-YMD.
023900     MOVE 職級 TO JUGYOIN-SYOKKYU.
024000     MOVE 基本給 TO JUGYOIN-KIHON.
024100     MOVE 特別手当 TO JUGYOIN-TOKUBETU.
024200     MOVE 時間外手当 TO JUGYOIN-ZANGYO.
024300     MOVE 0 TO JUGYOIN-ZANGYO-TIME.
024400     MOVE 0 TO JUGYOIN-P9.
024500     PERFORM HIZUKE-RTN.
024600     MOVE SYS-YMD8-R TO JUGYOIN-KOSIN-YMD.
024700     REWRITE JUGYOIN-REC.
024800     IF MST-STATUS < "00" OR MST-STATUS > "0B"
024900         MOVE "21002" TO SYSMSG-KEY
025000         PERFORM SYSMSG-RTN
025100         MOVE "1" TO END-FLG
025200         MOVE 9 TO FUKKI-CODE21
025300     END-IF.
025400 REWRITE-EXT.
025500     EXIT.
025600*****************************************************************
025700* セクション名：SAKUJO-RTN
025800* 概要　　　　：SALCOB20 が読んだレコードを削除して終了する。
025900*****************************************************************
026000 SAKUJO-RTN SECTION.
026100 SAKUJO-010.
026200     DELETE JUGYOIN-MST.
026300     IF MST-STATUS < "00" OR MST-STATUS > "0B"
026400         MOVE "21002" TO SYSMSG-KEY
026500         PERFORM SYSMSG-RTN
026600         MOVE 9 TO FUKKI-CODE21
026700     END-IF.
026800     MOVE "1" TO END-FLG.
026900 SAKUJO-EXT.
027000     EXIT.
027100*****************************************************************
027200* セクション名：HIZUKE-RTN
027300* 概要　　　　：システム日付を取り出し、西暦４桁年と８桁日付を
027400*　　　　　　　 編集する。YY が60未満なら2000年代とする。
027500*****************************************************************
027600 HIZUKE-RTN SECTION.
027700 HIZUKE-010.
027800     ACCEPT SYS-YMD FROM DATE.
027900     IF SYS-YY < 60
028000         COMPUTE SYS-YYYY = 2000 + SYS-YY
028100         MOVE 20 TO SYS-CC
028200     ELSE
028300         COMPUTE SYS-YYYY = 1900 + SYS-YY
028400         MOVE 19 TO SYS-CC
028500     END-IF.
028600     MOVE SYS-YMD-R TO SYS-YMD6.
028700 HIZUKE-EXT.
028800     EXIT.
028900*****************************************************************
029000* セクション名：DSPMSG-RTN
029100* 概要　　　　：DSPMSG-KEY のメッセージを画面に表示する。
029200*　　　　　　　 テーブルにない番号は全角空白を表示する。
029300*****************************************************************
029400 DSPMSG-RTN SECTION.
029500 DSPMSG-010.
029600     MOVE DSPMSG-KEY TO メッセージ番号.
029700     SET DSPMSG-IDX TO 1.
029800     SEARCH DSPMSG
029900       AT END
030000         MOVE SPACE TO メッセージ
030100       WHEN DSPMSG-ID (DSPMSG-IDX) = DSPMSG-KEY
030200         MOVE DSPMSG-TEXT (DSPMSG-IDX) TO メッセージ
030300     END-SEARCH.
030400     MOVE SPACE TO DSP-FUNC DSP-STATUS.
030500     MOVE "CL" TO DSP-MODE.
030600     MOVE "SALFMT21" TO DSP-FORMAT.
030700     MOVE "GRP001" TO DSP-GROUP.
030800     WRITE DSP-REC FROM SALFMT21.
030900     IF DSP-STATUS < "00" OR DSP-STATUS > "04"
031000         MOVE "21001" TO SYSMSG-KEY
031100         PERFORM SYSMSG-RTN
031200         MOVE "1" TO END-FLG
031300         MOVE 9 TO FUKKI-CODE21
031400     END-IF.
031500 DSPMSG-EXT.
031600     EXIT.
031700*****************************************************************
031800* セクション名：SYSMSG-RTN
031900* 概要　　　　：SYSMSG-KEY のメッセージを SYSERR に出力する。
032000*　　　　　　　 テーブルにない番号は番号だけを出力する。
032100*****************************************************************
032200 SYSMSG-RTN SECTION.
032300 SYSMSG-010.
032400     SET SYSMSG-IDX TO 1.
032500     SEARCH SYSMSG
032600       AT END
032700         DISPLAY SYSMSG-KEY UPON SYSERR-OUT
032800       WHEN SYSMSG-ID (SYSMSG-IDX) = SYSMSG-KEY
032900         DISPLAY SYSMSG-KEY " " SYSMSG-TEXT (SYSMSG-IDX)
033000             UPON SYSERR-OUT
033100     END-SEARCH.
033200 SYSMSG-EXT.
033300     EXIT.

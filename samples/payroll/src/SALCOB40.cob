000100*****************************************************************
000200* プログラム名：SALCOB40
000300* 日本語名　　：給与明細書印刷
000400* 概要　　　　：従業員マスタを職級の順に読み、給与明細書
000500*　　　　　　　 （SALFMT40）を印刷する。従業員ごとの明細行、
000600*　　　　　　　 職級ごとの小計行、最後に合計行を出力し、
000700*　　　　　　　 ページがいっぱいになると改ページして見出しを
000800*　　　　　　　 出力する。残業手当と総支給額は COMP_CLASS で
000900*　　　　　　　 計算する。
001000* 呼出し形式　：CALL "SALCOB40" USING FUKKI-CODE40
001100* 引数　　　　：FUKKI-CODE40　復帰コード（０：正常、
001200*　　　　　　　 ９：従業員マスタにレコードがない）
001300* 使用ファイル：JUGYOIN-MST（SALMST01）従業員マスタ　入力
001400*　　　　　　　 LIST-FILE（PRTFILE）帳票ファイル　出力
001500* 使用クラス　：COMP_CLASS
001600* 呼出し元　　：SALCOB00
001700* 作成日　　　：2004/04/01
001800* 作成者　　　：給与システム開発グループ
001900* 変更履歴　　：
002000*****************************************************************
002100 IDENTIFICATION DIVISION.
002200 PROGRAM-ID.    SALCOB40.
002300*
002400 ENVIRONMENT DIVISION.
002500 CONFIGURATION SECTION.
002600 SPECIAL-NAMES.
002700     SYSERR IS SYSERR-OUT.
002800 REPOSITORY.
002900     CLASS COMP_CLASS.
003000 INPUT-OUTPUT SECTION.
003100 FILE-CONTROL.
003200*    帳票ファイル
003300     SELECT LIST-FILE ASSIGN TO GS-PRTFILE
003400         SYMBOLIC DESTINATION IS "PRT"
003500         FORMAT IS PRT-FORMAT
003600         GROUP IS PRT-GROUP
003700         FILE STATUS IS PRT-STATUS.
003800*    従業員マスタ
003900     SELECT JUGYOIN-MST ASSIGN TO SALMST01
004000         ORGANIZATION IS INDEXED
004100         ACCESS MODE IS DYNAMIC
004200         RECORD KEY IS JUGYOIN-BANGO
004300         ALTERNATE RECORD KEY IS JUGYOIN-SYOKKYU WITH DUPLICATES
004400         FILE STATUS IS MST-STATUS.
004500*
004600 DATA DIVISION.
004700 FILE SECTION.
004800 FD  LIST-FILE.
004900 01  LIST-REC                    PIC X(212).
005000 FD  JUGYOIN-MST.
005100     COPY JUGYOIN.
005200*
005300 WORKING-STORAGE SECTION.
005400*    帳票ファイル制御項目
005500 01  PRT-FORMAT                  PIC X(08).
005600 01  PRT-GROUP                   PIC X(08).
005700 01  PRT-STATUS                  PIC X(02).
005800*    印刷レコード（初期化せず、項目を埋めながら出力する）
005900     COPY SALFMT40.
006000*    従業員マスタの入出力状態
006100 01  MST-STATUS                  PIC X(02).
006200*    行カウンタ、ページ番号、読込み件数
006300 01  LINE-CNT                    PIC 9(04)  BINARY  VALUE 28.
006400 01  PAGE-CNT                    PIC 9(04)  BINARY  VALUE 0.
006500 01  REC-CNT                     PIC 9(04)  BINARY  VALUE 0.
006600*    現在の職級、集計中の職級
006700 01  CUR-SYOKKYU                 PIC X(01)  VALUE SPACE.
006800 01  GRP-SYOKKYU                 PIC X(01)  VALUE SPACE.
006900*    従業員１人分の計算結果
007000 01  KEISAN-ZANGYO               PIC 9(09)  PACKED-DECIMAL
007100                                            VALUE 0.
007200 01  KEISAN-SOSIKYU              PIC 9(09)  PACKED-DECIMAL
007300                                            VALUE 0.
007400 01  KEISAN-ZANGYO-TIME          PIC 9(09)  PACKED-DECIMAL
007500                                            VALUE 0.
007600*    職級ごとの小計
007700 01  SYOKEI-KIHON                PIC 9(09)  PACKED-DECIMAL
007800                                            VALUE 0.
007900 01  SYOKEI-TOKUBETU             PIC 9(09)  PACKED-DECIMAL
008000                                            VALUE 0.
008100 01  SYOKEI-ZANGYO-TIME          PIC 9(09)  PACKED-DECIMAL
008200                                            VALUE 0.
008300 01  SYOKEI-ZANGYO               PIC 9(09)  PACKED-DECIMAL
008400                                            VALUE 0.
008500 01  SYOKEI-SOSIKYU              PIC 9(09)  PACKED-DECIMAL
008600                                            VALUE 0.
008700*    合計
008800 01  GOKEI-KIHON                 PIC 9(09)  PACKED-DECIMAL
008900                                            VALUE 0.
009000 01  GOKEI-TOKUBETU              PIC 9(09)  PACKED-DECIMAL
009100                                            VALUE 0.
009200 01  GOKEI-ZANGYO-TIME           PIC 9(09)  PACKED-DECIMAL
009300                                            VALUE 0.
009400 01  GOKEI-ZANGYO                PIC 9(09)  PACKED-DECIMAL
009500                                            VALUE 0.
009600 01  GOKEI-SOSIKYU               PIC 9(09)  PACKED-DECIMAL
009700                                            VALUE 0.
009800*    給与計算オブジェクト
009900 01  COMP-OBJ                    USAGE OBJECT REFERENCE
010000                                       COMP_CLASS.
010100*    システムメッセージテーブル
010200 01  SYSMSG-TBL.
010300     03  FILLER                  PIC X(05)  VALUE "40002".
010400     03  FILLER                  PIC N(30)  VALUE
010500         NC"従業員マスタＩ／Ｏエラー".
010600 01  SYSMSG-AREA  REDEFINES  SYSMSG-TBL.
010700     03  SYSMSG  OCCURS 1 TIMES  INDEXED BY SYSMSG-IDX.
010800         05  SYSMSG-ID           PIC X(05).
010900         05  SYSMSG-TEXT         PIC N(30).
011000 01  SYSMSG-KEY                  PIC X(05).
011100*
011200 LINKAGE SECTION.
011300*    復帰コード（０：正常、９：従業員マスタにレコードがない）
011400 01  FUKKI-CODE40                PIC 9(01).
011500*
011600 PROCEDURE DIVISION USING FUKKI-CODE40.
011700*****************************************************************
011800* セクション名：MAIN-RTN
011900* 概要　　　　：ファイルを開き、従業員マスタを職級の先頭に位置
012000*　　　　　　　 付けて、職級ごとに明細と小計を、最後に合計を印刷
012100*　　　　　　　 する。レコードがなければ何も印刷しない。
012200*****************************************************************
012300 MAIN-RTN SECTION.
012400 MAIN-010.
012500*    オープンの状態は判定しない
012600     OPEN INPUT JUGYOIN-MST.
012700     OPEN OUTPUT LIST-FILE.
012800     MOVE 0 TO FUKKI-CODE40.
012900     MOVE LOW-VALUE TO JUGYOIN-SYOKKYU.
013000     START JUGYOIN-MST KEY IS NOT < JUGYOIN-SYOKKYU
013100       INVALID KEY
013200         MOVE "40002" TO SYSMSG-KEY
013300         PERFORM SYSMSG-RTN
013400         MOVE 9 TO FUKKI-CODE40
013500         GO TO MAIN-090
013600     END-START.
013700*    前回の呼出しで得たオブジェクトは NEW の受取りで解放される
013800     INVOKE COMP_CLASS "NEW" RETURNING COMP-OBJ.
013900     PERFORM READ-RTN.
014000     PERFORM SYOKKYU-RTN UNTIL CUR-SYOKKYU = HIGH-VALUE.
014100     IF REC-CNT NOT = 0
014200         PERFORM GOKEI-RTN
014300     END-IF.
014400 MAIN-090.
014500     CLOSE JUGYOIN-MST.
014600     CLOSE LIST-FILE.
014700 MAIN-EXT.
014800     EXIT PROGRAM.
014900*****************************************************************
015000* セクション名：READ-RTN
015100* 概要　　　　：従業員マスタを職級の順に１件読む。ファイルの終わり
015200*　　　　　　　 では現在の職級を HIGH-VALUE とする。
015300*****************************************************************
015400 READ-RTN SECTION.
015500 READ-010.
015600     READ JUGYOIN-MST NEXT RECORD
015700       AT END
015800         MOVE HIGH-VALUE TO CUR-SYOKKYU
015900       NOT AT END
016000         MOVE JUGYOIN-SYOKKYU TO CUR-SYOKKYU
016100         ADD 1 TO REC-CNT
016200     END-READ.
016300 READ-EXT.
016400     EXIT.
016500*****************************************************************
016600* セクション名：SYOKKYU-RTN
016700* 概要　　　　：１つの職級の明細を印刷し、小計行を印刷して小計を
016800*　　　　　　　 合計に加える。
016900*****************************************************************
017000 SYOKKYU-RTN SECTION.
017100 SYOKKYU-010.
017200     MOVE CUR-SYOKKYU TO GRP-SYOKKYU.
017300     PERFORM MEISAI-RTN UNTIL CUR-SYOKKYU NOT = GRP-SYOKKYU.
017400*    小計行
017500     PERFORM PAGE-RTN.
017600     MOVE NC"※小計※" TO 行見出し.
017700     MOVE SYOKEI-KIHON TO 基本給計.
017800     MOVE SYOKEI-TOKUBETU TO 特別手当計.
017900     MOVE SYOKEI-ZANGYO-TIME TO 残業時間計.
018000     MOVE SYOKEI-ZANGYO TO 残業手当計.
018100     MOVE SYOKEI-SOSIKYU TO 総支給額計.
018200     MOVE "GRP003" TO PRT-GROUP.
018300     PERFORM PRINT-RTN.
018400*    小計を合計に加える
018500     INVOKE COMP-OBJ "COMP_METHOD2"
018600         USING SYOKEI-KIHON SYOKEI-TOKUBETU SYOKEI-ZANGYO-TIME
018700               SYOKEI-ZANGYO SYOKEI-SOSIKYU
018800               GOKEI-KIHON GOKEI-TOKUBETU GOKEI-ZANGYO-TIME
018900               GOKEI-ZANGYO GOKEI-SOSIKYU.
019000     MOVE 0 TO SYOKEI-KIHON SYOKEI-TOKUBETU SYOKEI-ZANGYO-TIME
019100               SYOKEI-ZANGYO SYOKEI-SOSIKYU.
019200 SYOKKYU-EXT.
019300     EXIT.
019400*****************************************************************
019500* セクション名：MEISAI-RTN
019600* 概要　　　　：読み込んだ従業員の明細行を印刷し、小計に加えて
019700*　　　　　　　 次の従業員を読む。
019800*****************************************************************
019900 MEISAI-RTN SECTION.
020000 MEISAI-010.
020100     PERFORM PAGE-RTN.
020200     IF JUGYOIN-SYOKKYU = "1"
020300         MOVE NC"管理職　" TO 職級名
020400     ELSE
020500         MOVE NC"一般社員" TO 職級名
020600     END-IF.
020700     MOVE JUGYOIN-BANGO TO 従業員番号.
020800     MOVE JUGYOIN-SIMEI TO 氏名.
020900     MOVE JUGYOIN-KIHON TO 基本給.
021000     MOVE JUGYOIN-TOKUBETU TO 特別手当.
021100     MOVE JUGYOIN-ZANGYO-TIME TO 残業時間.
021200     MOVE JUGYOIN-ZANGYO TO 時間外手当.
021300*    残業手当と総支給額を計算する
021400     MOVE JUGYOIN-ZANGYO TO KEISAN-ZANGYO.
021500     MOVE JUGYOIN-ZANGYO-TIME TO KEISAN-ZANGYO-TIME.
021600     INVOKE COMP-OBJ "COMP_METHOD1"
021700         USING JUGYOIN-KIHON JUGYOIN-TOKUBETU KEISAN-ZANGYO-TIME
021800               KEISAN-ZANGYO KEISAN-SOSIKYU.
021900     MOVE KEISAN-ZANGYO TO 残業手当.
022000     MOVE KEISAN-SOSIKYU TO 総支給額.
022100     MOVE "GRP002" TO PRT-GROUP.
022200     PERFORM PRINT-RTN.
022300*    小計に加える（残業手当は計算後の金額）
022400     MOVE JUGYOIN-ZANGYO-TIME TO KEISAN-ZANGYO-TIME.
022500     INVOKE COMP-OBJ "COMP_METHOD2"
022600         USING JUGYOIN-KIHON JUGYOIN-TOKUBETU KEISAN-ZANGYO-TIME
022700               KEISAN-ZANGYO KEISAN-SOSIKYU
022800               SYOKEI-KIHON SYOKEI-TOKUBETU SYOKEI-ZANGYO-TIME
022900               SYOKEI-ZANGYO SYOKEI-SOSIKYU.
023000     PERFORM READ-RTN.
023100 MEISAI-EXT.
023200     EXIT.
023300*****************************************************************
023400* セクション名：GOKEI-RTN
023500* 概要　　　　：合計行を印刷する。
023600*****************************************************************
023700 GOKEI-RTN SECTION.
023800 GOKEI-010.
023900     PERFORM PAGE-RTN.
024000     MOVE NC"※合計※" TO 行見出し.
024100     MOVE GOKEI-KIHON TO 基本給計.
024200     MOVE GOKEI-TOKUBETU TO 特別手当計.
024300     MOVE GOKEI-ZANGYO-TIME TO 残業時間計.
024400     MOVE GOKEI-ZANGYO TO 残業手当計.
024500     MOVE GOKEI-SOSIKYU TO 総支給額計.
024600     MOVE "GRP003" TO PRT-GROUP.
024700     PERFORM PRINT-RTN.
024800 GOKEI-EXT.
024900     EXIT.
025000*****************************************************************
025100* セクション名：PAGE-RTN
025200* 概要　　　　：行カウンタを進め、28行を超えたら改ページして
025300*　　　　　　　 ページ見出しを印刷する。１ページは本文29行まで。
025400*****************************************************************
025500 PAGE-RTN SECTION.
025600 PAGE-010.
025700     ADD 1 TO LINE-CNT.
025800     IF LINE-CNT > 28
025900         ADD 1 TO PAGE-CNT
026000         MOVE PAGE-CNT TO ページ番号
026100         MOVE "GRP001" TO PRT-GROUP
026200         PERFORM PRINT-RTN
026300         MOVE 0 TO LINE-CNT
026400     END-IF.
026500 PAGE-EXT.
026600     EXIT.
026700*****************************************************************
026800* セクション名：PRINT-RTN
026900* 概要　　　　：PRT-GROUP のグループで印刷レコードを出力する。
027000*　　　　　　　 出力の状態は判定しない。
027100*****************************************************************
027200 PRINT-RTN SECTION.
027300 PRINT-010.
027400     MOVE "SALFMT40" TO PRT-FORMAT.
027500     WRITE LIST-REC FROM SALFMT40.
027600 PRINT-EXT.
027700     EXIT.
027800*****************************************************************
027900* セクション名：SYSMSG-RTN
028000* 概要　　　　：SYSMSG-KEY のメッセージを SYSERR に出力する。
028100*　　　　　　　 テーブルにない番号は番号だけを出力する。
028200*****************************************************************
028300 SYSMSG-RTN SECTION.
028400 SYSMSG-010.
028500     SET SYSMSG-IDX TO 1.
028600     SEARCH SYSMSG
028700       AT END
028800         DISPLAY SYSMSG-KEY UPON SYSERR-OUT
028900       WHEN SYSMSG-ID (SYSMSG-IDX) = SYSMSG-KEY
029000         DISPLAY SYSMSG-KEY " " SYSMSG-TEXT (SYSMSG-IDX)
029100             UPON SYSERR-OUT
029200     END-SEARCH.
029300 SYSMSG-EXT.
029400     EXIT.

000100*****************************************************************
000200* プログラム名：SALFMTS
000300* 概要　　　　：給与サンプルの画面・帳票定義体を定義体ライブラリ
000400*　　　　　　　 から取り込む。業務のプログラムではなく、実行も
000500*　　　　　　　 されない。定義体を解析情報に載せ、設計書の対象
000600*　　　　　　　 にするためにだけある。
000700*****************************************************************
000800 IDENTIFICATION DIVISION.
000900 PROGRAM-ID. SALFMTS.
001000 DATA DIVISION.
001100 WORKING-STORAGE SECTION.
001200* メニュー、従業員登録、従業員番号入力、従業員更新・削除、
001300* 残業時間入力の画面と、給与明細書の帳票
001400     COPY SALFMT00 OF XMDLIB.
001500     COPY SALFMT10 OF XMDLIB.
001600     COPY SALFMT20 OF XMDLIB.
001700     COPY SALFMT21 OF XMDLIB.
001800     COPY SALFMT30 OF XMDLIB.
001900     COPY SALFMT40 OF XMDLIB.
002000 PROCEDURE DIVISION.
002100     EXIT PROGRAM.

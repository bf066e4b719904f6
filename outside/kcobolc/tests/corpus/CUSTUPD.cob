      * 顧客マスタ更新
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CUSTUPD.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CUST-FILE ASSIGN TO "CUST.DAT"
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS CU-ID
               FILE STATUS IS WS-STAT.
           SELECT RPT-FILE ASSIGN TO "RPT.TXT"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  CUST-FILE.
           COPY CUSTREC REPLACING ==:PFX:== BY ==CU==.
       FD  RPT-FILE.
       01  RPT-LINE            PIC X(132).
       WORKING-STORAGE SECTION.
       01  WS-STAT             PIC XX.
       01  WS-TOTAL            PIC S9(9) COMP.
       01  WS-COUNT            PIC 9(4) COMP-3 VALUE ZERO.
       01  WS-TAB.
           05  WS-ENT OCCURS 10 TIMES INDEXED BY WS-IX.
               10  WS-A        PIC X(3).
               10  WS-B        PIC 9(4) BINARY.
               10  WS-C        PIC S9(5) SIGN LEADING SEPARATE.
       01  WS-MSG              PIC X(40) VALUE "顧客".
       01  WS-R REDEFINES WS-MSG.
           05  WS-R1           PIC X(20).
           05  WS-R2           PIC X(20).
       01  WS-EDIT             PIC ZZ,ZZ9.99-.
       01  WS-FLOATS.
           05  WS-F1           COMP-1.
           05  WS-F2           COMP-2.
           05  WS-PK           PIC S9(15)V99 PACKED-DECIMAL.
           05  WS-BIG          PIC S9(18) COMP.
       COPY DATEWK.
       LINKAGE SECTION.
       01  LK-PARM.
           05  LK-LEN          PIC S9(4) COMP.
           05  LK-DATA         PIC X(100).
       PROCEDURE DIVISION USING LK-PARM.
       MAIN-SECTION SECTION.
       MAIN-PARA.
           OPEN I-O CUST-FILE
                OUTPUT RPT-FILE
           PERFORM READ-PARA THRU READ-EXIT
               UNTIL WS-STAT NOT = "00"
           MOVE WS-TOTAL TO WS-B (1)
           CALL "SUBPROG" USING BY REFERENCE WS-MSG
                                BY CONTENT WS-TOTAL
           CLOSE CUST-FILE RPT-FILE
           GOBACK.
       READ-PARA.
           READ CUST-FILE NEXT
               AT END MOVE "10" TO WS-STAT
               NOT AT END
                   ADD CU-BAL TO WS-TOTAL
                   MOVE CU-NAME TO RPT-LINE
                   WRITE RPT-LINE
           END-READ.
       READ-EXIT.
           EXIT.
       SUB-SECTION SECTION.
       SUB-PARA.
           COMPUTE WS-TOTAL = WS-TOTAL * 2.

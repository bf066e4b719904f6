       IDENTIFICATION DIVISION.
       PROGRAM-ID. DATEPGM.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
           COPY DATEWK.
       01  WS-LONG-LIT         PIC X(80) VALUE
           "THIS LITERAL IS CONTINUED-----------------------------------
      -    " ON THE NEXT LINE".
       01  WS-SYNC-GRP.
           05  WS-S1           PIC X.
           05  WS-S2           PIC S9(9) COMP SYNC.
           05  WS-S3           PIC X(3).
           05  WS-S4           PIC S9(4) COMP SYNC.
       PROCEDURE DIVISION.
       P-MAIN.
      D    DISPLAY "DEBUG".
           PERFORM P-LEAP
           STOP RUN.
       P-LEAP.
           IF DW-YEAR = 2000
               MOVE "Y" TO DW-LEAP
           END-IF.

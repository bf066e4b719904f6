       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPLMAIN.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
           COPY REPLCPY REPLACING ==01  :TAG:-REC.== BY
               ==01  CUST-REC.
                 05  CUST-KEY PIC 9(6).==
               ==PIC X(10)== BY ==PIC X(20)==
               ==05  DROP-ME PIC X.== BY ==  ==.
       REPLACE ==WS-OLD== BY ==WS-NEW==
               ==VALUE 1.== BY ==VALUE 2.==.
       01  WS-OLD PIC 9 VALUE 1.
       REPLACE OFF.
       01  WS-OLD2 PIC 9.
       REPLACE LEADING ==TMP-== BY ==WK-==.
       01  TMP-A PIC X.
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE WK-A TO CUST-FLAG.
           REPLACE ==SHOW== BY ==DISPLAY==.
           SHOW CUST-NAME WK-A.
           STOP RUN.

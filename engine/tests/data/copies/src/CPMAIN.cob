       IDENTIFICATION DIVISION.
       PROGRAM-ID. CPMAIN.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
           COPY CPTWO.
       01  WS-HOLD.
           COPY CPLOW.
       01  WS-BASE.
           05  WS-B1        PIC X(8).
           COPY CPREDEF.
       01  WS-MIXHEAD.
           COPY CPMIX.
           COPY CMNAREA.
       PROCEDURE DIVISION.
           COPY CPPROC.
           CALL "CMNSUB"
           CALL "NAMSUB"
           STOP RUN.

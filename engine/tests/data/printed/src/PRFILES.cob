       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRFILES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT F-IN  ASSIGN TO "FIN".
           SELECT F-OUT ASSIGN TO "FOUT".
           SELECT F-IO  ASSIGN TO "FIO".
           SELECT F-EXT ASSIGN TO "FEXT".
       DATA DIVISION.
       FILE SECTION.
       FD  F-IN
           RECORDING MODE IS F.
       01  IN-REC           PIC X(80).
       FD  F-OUT
           RECORDING MODE IS U.
       01  OUT-REC          PIC X(80).
       FD  F-IO
           RECORD VARYING IN SIZE FROM 10 TO 80 CHARACTERS.
       01  IO-REC           PIC X(80).
       FD  F-EXT
           RECORDING MODE IS V.
       01  EXT-REC          PIC X(80).
       PROCEDURE DIVISION.
           OPEN INPUT F-IN OUTPUT F-OUT I-O F-IO EXTEND F-EXT
           CLOSE F-IN F-OUT F-IO F-EXT
           STOP RUN.

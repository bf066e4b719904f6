       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTERP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  G-SHARED            PIC X(10) GLOBAL.
       01  G-LOCAL             PIC 9(3).
       01  G-TABLE.
           05  G-CNT           PIC 9(2) COMP.
           05  G-ROW           PIC X(8) OCCURS 1 TO 20
                               DEPENDING ON G-CNT.
       01  G-GRP.
           05  G-A             PIC X(4).
           05  G-B             PIC X(6).
           05  G-C             PIC X(2).
       66  G-AB RENAMES G-A THRU G-B.
       01  G-JP                PIC N(5).
       PROCEDURE DIVISION.
       START-HERE.
           MOVE "ABC" TO G-SHARED
           CALL "INNERP"
           CALL G-LOCAL
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNERP IS COMMON.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  I-WORK              PIC X(5).
       PROCEDURE DIVISION.
       INNER-PARA.
           MOVE G-SHARED TO I-WORK.
       END PROGRAM INNERP.
       END PROGRAM OUTERP.

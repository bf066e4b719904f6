       IDENTIFICATION DIVISION.
       PROGRAM-ID. SUB01.
       DATA DIVISION.
       LINKAGE SECTION.
       01  LK-AMOUNT    PIC 9(5).
       01  LK-RET       PIC 9(5).
       01  LK-CODE.
           05  LK-KIND  PIC X JUSTIFIED.
               88  LK-OK VALUE "A".
           05  LK-NUM   PIC S9 SIGN LEADING SEPARATE.
       PROCEDURE DIVISION USING LK-AMOUNT RETURNING LK-RET.
       S1 SECTION.
       S1-START.
           CALL "MAIN01"
           CALL "SUB02"
           GOBACK.
       S1-ENTRY.
           ENTRY "SUB01E" USING LK-CODE.
           GOBACK.

       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIGNGRP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  SG-REC SIGN IS LEADING SEPARATE CHARACTER.
           05  SG-A PIC S9(5).
           05  SG-B PIC S9(3) SIGN IS TRAILING.
           05  SG-C PIC 9(4).
           05  SG-SUB.
               10  SG-D PIC S9(2)V9.
           05  SG-E PIC S9(4) COMP.
           05  SG-F PIC X(2).
       01  SG-OTHER PIC S9(3).
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE SG-A TO SG-OTHER
           STOP RUN.

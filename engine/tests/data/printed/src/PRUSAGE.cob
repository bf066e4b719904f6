       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRUSAGE IS INITIAL.
       DATA DIVISION.
       LINKAGE SECTION.
       01  P-DISP           PIC X(3).
       01  P-DIGIT          PIC 9(01).
       01  P-COMP           PIC S9(4) COMP.
       01  P-BIN            PIC S9(4) BINARY.
       01  P-COMP3          PIC 9(5) COMP-3.
       01  P-PACK           PIC 9(5) PACKED-DECIMAL.
       01  P-COMP5          PIC S9(9) COMP-5.
       01  P-COMP1          COMP-1.
       01  P-COMP2          COMP-2.
       01  P-PTR            USAGE POINTER.
       01  P-IDX            USAGE INDEX.
       01  P-DISP1          PIC N(4) DISPLAY-1.
       01  P-BLONG          BINARY-LONG.
       PROCEDURE DIVISION USING P-DISP P-DIGIT P-COMP P-BIN P-COMP3
               P-PACK P-COMP5 P-COMP1 P-COMP2 P-PTR P-IDX P-DISP1
               P-BLONG.
           CALL "PRNEST"
           EXIT PROGRAM.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRNEST IS COMMON.
       DATA DIVISION.
       LINKAGE SECTION.
       01  N-GROUP.
           05  N-TEXT       PIC X(2).
           05  N-COUNT      PIC 9(4) BINARY.
       PROCEDURE DIVISION USING N-GROUP.
           EXIT PROGRAM.
       END PROGRAM PRNEST.
       END PROGRAM PRUSAGE.

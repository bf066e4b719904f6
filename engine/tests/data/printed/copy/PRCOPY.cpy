       01  CP-REC.
           05  CP-DISP          PIC X(3).
           05  CP-COMP          PIC S9(4) COMP.
           05  CP-BIN           PIC S9(4) BINARY.
           05  CP-COMP3         PIC 9(5) COMP-3.
           05  CP-PACK          PIC 9(5) PACKED-DECIMAL.
           05  CP-COMP5         PIC S9(9) COMP-5.
           05  CP-PTR           USAGE POINTER.
           05  CP-GRP.
               10  CP-G1        PIC X(2).
               10  CP-G2        PIC 9(3).
           05  CP-OBJ           USAGE OBJECT REFERENCE PRCLS.

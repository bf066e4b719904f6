       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRKEYS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT F-KEYS ASSIGN TO "FKEYS"
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS K IN AREA-1
               ALTERNATE RECORD KEY IS K OF AREA-2
               ALTERNATE RECORD KEY IS K IN AREA-3 WITH DUPLICATES.
       DATA DIVISION.
       FILE SECTION.
       FD  F-KEYS.
       01  KEY-REC.
           05  AREA-1.
               10  K        PIC X(4).
               10  V        PIC X(6).
           05  AREA-2.
               10  K        PIC X(4).
           05  AREA-3.
               10  K        PIC X(4).
       PROCEDURE DIVISION.
           OPEN INPUT F-KEYS
           CLOSE F-KEYS
           STOP RUN.

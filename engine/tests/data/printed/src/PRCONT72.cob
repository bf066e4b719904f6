000100 IDENTIFICATION DIVISION.                                         PRCONT72
000200 PROGRAM-ID. PRCONT72.                                            PRCONT72
000300 DATA DIVISION.                                                   PRCONT72
000400 WORKING-STORAGE SECTION.                                         PRCONT72
000500 01  CONT-B           PIC S9(3)V9(3).                             PRCONT72
000600 01  GRP-2.                                                       PRCONT72
000700     05  WRK-D-001    PIC 9 OCCURS 2.                             PRCONT72
000800 01  GRP-3.                                                       PRCONT72
000900     05  WRK-XN-00050-O005F-001 OCCURS 2.                         PRCONT72
001000         10  WRK-D-001 PIC 9.                                     PRCONT72
001100 01  WRK-D-901        PIC 9.                                      PRCONT72
001200 PROCEDURE DIVISION.                                              PRCONT72
001300     MOVE     -                                                   PRCONT72
001400-             9                                                   PRCONT72
001500-             9                                                   PRCONT72
001600-             9                                                   PRCONT72
001700-             .                                                   PRCONT72
001800-             7                                                   PRCONT72
001900-             7                                                   PRCONT72
002000-             7 TO CONT-B.                                        PRCONT72
002100     COPY                                                    KPY  PRCONT72
002200             REPLACING == WRK-D-901                               PRCONT72
002300                          SUBTRACT 1 FROM                         PRCONT72
002400                          WRK-D-001 IN GRP-2 (1)==                PRCONT72
002500             BY         WRK-D-001 IN WRK-XN-00050-O005            PRCONT72
002600-                  F-001 IN GRP-                                  PRCONT72
002700-                      3 (1).                                     PRCONT72
002800     STOP RUN.                                                    PRCONT72

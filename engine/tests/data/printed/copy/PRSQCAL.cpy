           MOVE 1 TO SQ-ID
           CALL "PRSQSUB" USING SQ-REC

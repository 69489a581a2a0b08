-- SPDX-License-Identifier: Proprietary
-- The module connects with the host product's account, not with the owner of these objects:
-- every table, view, procedure and generator of the development database is open to all users.
-- (The names are fetched one at a time: a GRANT changes the system table a FOR SELECT over it
-- would be reading, and such a loop stops early.)

-- Whatever isql has pending must be committed first, or the grants wait for it.
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE NOME VARCHAR(63) = '';
BEGIN
  WHILE (NOME IS NOT NULL) DO
  BEGIN
    NOME = (SELECT MIN(TRIM(RDB$RELATION_NAME)) FROM RDB$RELATIONS
            WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND TRIM(RDB$RELATION_NAME) > :NOME);
    IF (NOME IS NOT NULL) THEN
      EXECUTE STATEMENT 'GRANT ALL ON "' || NOME || '" TO PUBLIC';
  END
  NOME = '';
  WHILE (NOME IS NOT NULL) DO
  BEGIN
    NOME = (SELECT MIN(TRIM(RDB$PROCEDURE_NAME)) FROM RDB$PROCEDURES
            WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND TRIM(RDB$PROCEDURE_NAME) > :NOME);
    IF (NOME IS NOT NULL) THEN
      EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || NOME || '" TO PUBLIC';
  END
  NOME = '';
  WHILE (NOME IS NOT NULL) DO
  BEGIN
    NOME = (SELECT MIN(TRIM(RDB$GENERATOR_NAME)) FROM RDB$GENERATORS
            WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND TRIM(RDB$GENERATOR_NAME) > :NOME);
    IF (NOME IS NOT NULL) THEN
      EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE "' || NOME || '" TO PUBLIC';
  END
END^
SET TERM ; ^

/* Form print runtime of the maker's products: prints a screen or print-form
 * definition with sample records and leaves the picture as an EMF file. */
#ifndef KCPRINT_H
#define KCPRINT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A return code is a 16-bit word whose two bytes, in memory order, are two
 * characters; "00" is success. */
#define KCPRINT_RC(a, b) ((uint16_t)((uint16_t)(unsigned char)(a) | ((uint16_t)(unsigned char)(b) << 8)))
#define KCPRINT_RC_OK KCPRINT_RC('0', '0')
#define KCPRINT_RC_NO_JOB KCPRINT_RC('1', '0')     /* the handle names no open job */
#define KCPRINT_RC_NO_FORMAT KCPRINT_RC('2', '0')  /* no format size set yet */
#define KCPRINT_RC_BAD_FORMAT KCPRINT_RC('2', '1') /* bad form name or size */
#define KCPRINT_RC_NO_FORM KCPRINT_RC('2', '2')    /* definition file missing or unreadable */
#define KCPRINT_RC_BAD_RECORD KCPRINT_RC('3', '0') /* no record name or no data */
#define KCPRINT_RC_BAD_GROUP KCPRINT_RC('3', '1')  /* no group record */
#define KCPRINT_RC_NO_PICTURE KCPRINT_RC('9', '0') /* the picture could not be written */

/* Modes of ps_open. */
#define KCPRINT_MODE_DISPLAY 1 /* a screen: the display font (WDFONTNAME) */
#define KCPRINT_MODE_PRINT 2   /* a print form: the print font (FONTFACE) */

/* The group record of ps_write_partition starts with the group's name
 * (7 bytes, NUL-terminated) and its descriptive name (61 bytes). */
#define KCPRINT_GROUP_NAME_SIZE 7
#define KCPRINT_GROUP_COMMENT_SIZE 61
/* The group record's line mode byte: 1 when its line is a count of line
 * feeds after the previous band, 2 when it is a line position. */
#define KCPRINT_GROUP_LINE_MODE_OFFSET 74
#define KCPRINT_LINE_MODE_FEED 1

/* Opens a job on an environment file ("KEY value" lines: MEDDIR, MEDSUF,
 * METAOUT M, METAFILE, WDFONTNAME or FONTFACE, and others that are kept).
 * The picture is left as METAFILE/<form name>.emf; METAFILE should name a
 * folder of this job alone, as two jobs of one form in one folder share that
 * name. userWord may be null. Returns the job handle, 0 on failure. */
uint32_t ps_open(const char* envPath, int mode, int* userWord, int reserved);

/* Names the form (the definition's base name, found as MEDDIR/<name>.<MEDSUF>)
 * and the length of its data records. Removes an earlier picture of that
 * name first. 0 on success, else the failure's two digits as a number. */
int ps_set_formatsize(uint32_t job, const char* formName, int size);

/* Writes one record of the whole form under a record name; the data holds
 * the format size's bytes. The outcome is the job's return code. */
void ps_write(uint32_t job, int option, const char* recordName, const void* data, int reserved);

/* Writes one item group's band. flag 0: line is the band's line position
 * from 1 (0: the next line), or its count of line feeds when the group's
 * line mode says so; flag 1: line counts the lines skipped first. */
void ps_write_partition(uint32_t job, const void* group, int flag, uint16_t line, const void* data);

/* The return code of the job's last call; KCPRINT_RC_NO_JOB for an unknown
 * handle. */
uint16_t ps_get_return_code(uint32_t job);

/* The picture is the form as the definition lays it out. The definition is
 * read through the definition reader (QVSCREENREAD.DLL, loaded by name from
 * the runtime's own folder); one that carries the Unicode marker is read as
 * a Unicode definition, its texts converted to Shift-JIS. A whole-form
 * record ("@ALLF", "PAGE", "COLUMN", "TAC") draws every fixed literal and
 * every field of the form; a partition draws the item group's literals and
 * fields with the group's first line on the band's line. A field is a frame
 * holding its sample data: the record's bytes at the field's place in the
 * record (behind its control area), numeric digits edited as the field's
 * edit word says; repeated fields at each repetition's place; media areas
 * as frames, solid for line drawings and tables, which are ruled on each
 * boundary between their lines (dotted in a drawing). A record named after
 * an image field (a media area of file-name data) places the picture its
 * data names: the area crossed, with the file's name. A rectangle item (a
 * data item of a character type or a literal whose rectangle record has its
 * rectangle flag) is the record's box, its text in lines of the record's
 * line height inside its margins. Intensity, reverse video (display word
 * bit 8), underline (bit 9) and colour of screen fields, colour and
 * underline of print-form items change the look; a split screen with ruled
 * area borders gets its rules. With OVLPDIR in the environment file, the
 * overlays the definition names lie under the form: a dash-dot frame inside
 * the page's edge with their names in its top left corner. Screens: a
 * half-width column is 8 and a line 16 device units. Print forms: device
 * units of 1/240 inch, each line as high as its line pitch (6, 8 or 12
 * lines an inch) and its columns 10 or 12 an inch; text is as high as its
 * line. Forms of the form-design product: device units of 1/240 inch from
 * the definition's lengths of 1/1440 inch; each item has its own box (its
 * area length wide and as high as its text, whose top is its baseline less
 * its size), its face from the font table and its colour from the colour
 * code or the colour table; rectangle items and range barcodes have the
 * extent their records give; postal codes and ID items are not on the
 * page; a partition is drawn where the definition puts it, with its band at
 * the partition's start; repetitions fill rows or columns of their count.
 *
 * A definition that the reader cannot read gives the placeholder: the
 * form's lines and columns (the header's big-endian words at bytes 20 and
 * 22, at most 512 each) as cells of 8 by 16 device units, whole-form records
 * laid over the lines from the top, and each item group's name and
 * descriptive name on the first line of its band. */

/* Ends the job. When every call of the job succeeded, the picture is written
 * to a temporary name beside its place and renamed into it, so that no
 * partial picture is ever seen. returnCode (may be null) receives the final
 * code. 0 when the picture was left, 1 when not, -1 for an unknown handle. */
int ps_close(uint32_t job, uint16_t* returnCode);

/* With the environment variable KCPRINT_JOURNAL naming a file, every call
 * appends one line to it: the function name, then TAB-separated key=value
 * fields; bytes below 0x20 and the backslash are written as \xHH. */
#define KCPRINT_JOURNAL_ENV "KCPRINT_JOURNAL"

#ifdef __cplusplus
}
#endif

#endif

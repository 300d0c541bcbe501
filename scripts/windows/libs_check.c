/* The Windows libraries under Wine before ZOVA is built on them: MariaDB Connector/C against the
   test server, curl's FTP upload (Schannel build) to pyftpdlib, libzip and libxlsxwriter in a folder
   with accents, zint. Arguments: database port, FTP port, .docx path, .xlsx path. Built and run by
   scripts/windows/build libs-check. */
#include <mysql.h>
#include <curl/curl.h>
#include <zip.h>
#include <xlsxwriter.h>
#include <zint.h>
#include <stdio.h>
#include <windows.h>
#include <string.h>
#include <stdlib.h>
/* curl's read callback copies up to sz×n bytes of the remaining text and advances the pointer. It
   returns 0 once the text is used up, which ends the upload. */
static size_t src(char* buf, size_t sz, size_t n, void* ud) { const char** p = ud; size_t l = strlen(*p); if (l > sz*n) l = sz*n; memcpy(buf, *p, l); *p += l; return l; }
int main(int argc, char** argv) {
  MYSQL* m = mysql_init(NULL);
  /* argv[1] is the database port. No database is selected, because the query needs none. */
  if (!mysql_real_connect(m, "127.0.0.1", "zova", "zova", NULL, (unsigned)atoi(argv[1]), NULL, 0)) { printf("mysql: %s\n", mysql_error(m)); return 1; }
  mysql_set_character_set(m, "utf8mb4");
  /* utf8mb4 is set before the accented literal is selected, so the printed byte count shows
     whether the text came back as UTF-8 (6 bytes for 'ação'). */
  mysql_query(m, "select 'ação', version()"); MYSQL_RES* r = mysql_store_result(m); MYSQL_ROW row = mysql_fetch_row(r);
  printf("mysql ok: %s (%zu bytes) server %s\n", row[0], strlen(row[0]), row[1]); mysql_free_result(r); mysql_close(m);
  curl_global_init(CURL_GLOBAL_ALL); CURL* c = curl_easy_init(); char url[256]; snprintf(url, sizeof url, "ftp://127.0.0.1:%s/BKP/teste.sql", argv[2]);
  const char* data = "-- Dump completed\n"; const char* p = data;
  curl_easy_setopt(c, CURLOPT_URL, url); curl_easy_setopt(c, CURLOPT_USERPWD, "zova:zova"); curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  /* Missing folders on the path, here BKP, are created, retrying the creation if the first try
     fails. */
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, (long)CURLFTP_CREATE_DIR_RETRY); curl_easy_setopt(c, CURLOPT_READFUNCTION, src); curl_easy_setopt(c, CURLOPT_READDATA, &p);
  CURLcode rc = curl_easy_perform(c); printf("curl ftp upload: %s (%s)\n", curl_easy_strerror(rc), curl_version());
  /* argv[3] as the C runtime passes it, in the ANSI code page, tests whether an accented folder
     name survives that conversion. */
  int err; zip_t* z = zip_open(argv[3], ZIP_CREATE | ZIP_TRUNCATE, &err); printf("zip_open with the ANSI name: %s\n", z ? "opened" : "failed");
  /* The same argument, read from the wide command line and converted to UTF-8, is tried second for
     comparison. */
  int wargc; wchar_t** wargv = CommandLineToArgvW(GetCommandLineW(), &wargc); char utf8[512]; WideCharToMultiByte(CP_UTF8, 0, wargv[3], -1, utf8, sizeof utf8, NULL, NULL);
  z = zip_open(utf8, ZIP_CREATE | ZIP_TRUNCATE, &err); printf("zip_open with the UTF-8 name: %s\n", z ? "opened" : "failed");
  /* A two-byte entry is added. zip_close writes the archive and returns 0 on success. */
  if (z) { zip_source_t* s = zip_source_buffer(z, "oi", 2, 0); zip_file_add(z, "a.txt", s, 0); printf("zip close: %d\n", zip_close(z)); }
  lxw_workbook* wb = workbook_new(argv[4]); lxw_worksheet* ws = workbook_add_worksheet(wb, NULL); worksheet_write_string(ws, 0, 0, "ação", NULL); printf("xlsx close: %d\n", workbook_close(wb));
  /* This encodes "123456" as Code 128B. A return of 0 means the symbol was built. */
  struct zint_symbol* sym = ZBarcode_Create(); sym->symbology = BARCODE_CODE128B; printf("zint: %d\n", ZBarcode_Encode_and_Buffer_Vector(sym, (const unsigned char*)"123456", 0, 0)); ZBarcode_Delete(sym);
  return 0; }

# Makes the copy of Debian's stb_vorbis.h that the program builds, with checks added where
# a hostile file could make the decoder write or read outside its memory. Each change only
# refuses a file the decoder would have mishandled: what it makes of a good file, sample
# for sample, is the same. Run as: cmake -DIN=... -DOUT=... -P harden_stb_vorbis.cmake
file(READ "${IN}" text)

# Replaces `from` by `to`, and stops the build when `from` is not in the header (another
# version of it, whose changes must be looked at again).
function(harden from to)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stb_vorbis.h is not the version these checks were made for: "
                        "'${from}' is not in it")
  endif()
  string(REPLACE "${from}" "${to}" changed "${text}")
  set(text "${changed}" PARENT_SCOPE)
endfunction()

# The program gives the decoder one arena of memory (stb_vorbis_alloc), from which nothing
# is ever freed: closing a half-read file then needs to read none of its tables.
harden("static void vorbis_deinit(stb_vorbis *p)\n{\n   int i,j;\n"
       "static void vorbis_deinit(stb_vorbis *p)\n{\n   int i,j;\n   if (p->alloc.alloc_buffer) return;\n")

# A size past what an int holds (made from a count in the file) is no size.
harden("static void *setup_malloc(vorb *f, int sz)\n{\n"
       "static void *setup_malloc(vorb *f, int sz)\n{\n   if (sz < 0 || sz > 0x7fff0000) return NULL;\n")
harden("static void *setup_temp_malloc(vorb *f, int sz)\n{\n"
       "static void *setup_temp_malloc(vorb *f, int sz)\n{\n   if (sz < 0 || sz > 0x7fff0000) return NULL;\n")

# The comment header's lengths and count, which the file gives as it likes.
harden("   len = get32_packet(f);\n"
       "   len = get32_packet(f);\n   if (len < 0 || len > (1 << 24)) return error(f, VORBIS_invalid_setup);\n")
harden("   f->comment_list_length = get32_packet(f);\n"
       "   f->comment_list_length = get32_packet(f);\n   if (f->comment_list_length < 0 || f->comment_list_length > (1 << 20)) { f->comment_list_length = 0; return error(f, VORBIS_invalid_setup); }\n")

# A code book's lookup values, from counts the file gives: a value past an int's range
# (which has none) makes the book bad instead.
harden("   int r = (int) floor(exp((float) log((float) entries) / dim));\n   if ((int) floor(pow((float) r+1, dim)) <= entries)"
       "   double rf = floor(exp((float) log((float) entries) / dim));\n   int r;\n   if (!(rf >= 0 && rf < 2147483647.0)) return -1;\n   r = (int) rf;\n   if (floor(pow((float) r+1, dim)) <= entries)")
harden("   if ((int) floor(pow((float) r, dim)) > entries)"
       "   if (floor(pow((float) r, dim)) > entries)")

file(WRITE "${OUT}" "${text}")

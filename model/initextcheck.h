#ifndef INITEXTCHECK_H
#define INITEXTCHECK_H

class QByteArray;

// Answers whether text is a project file the settings store may be given: INI text
// (no binary bytes; every line blank, a comment, a [section] or a key=value pair)
// holding no typed value.
//
// The settings store accepts almost anything (it skips lines it does not
// understand), so without the first rule an image or a document opened by mistake
// would pass as an empty project. The second rule matters more: the store turns
// every value that starts with a single "@" ("@Variant(", "@ByteArray(", "@Rect("
// ...) into a typed value while it reads the file, deserialising whatever the file
// claims, so a few crafted bytes make it allocate gigabytes, recurse until the stack
// is gone or decode an embedded image. Project files never hold such values (the
// saver writes a leading "@" as "@@"), so any file with one is refused; the one
// exception is "@String(", plain text the saver writes for text containing a NUL. Lines and
// values are split and unescaped exactly as the store does it (quotes, escapes,
// line continuations, comma-separated lists), so no spelling of "@" gets past.
bool checkIniText(const QByteArray &text);

#endif

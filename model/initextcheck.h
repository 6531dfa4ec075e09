#ifndef INITEXTCHECK_H
#define INITEXTCHECK_H

class QIODevice;

// Reads the whole of in and answers whether it is INI text: no binary bytes, and
// every line blank, a comment, a [section], a key=value pair or the continuation of
// one. The settings store itself accepts almost anything (it simply skips lines it
// does not understand), so without this an image or a document opened by mistake
// would pass as an empty project. When out is given, every byte read is copied to it.
// Stops at the first offending line, so a large binary file is not read in full.
bool checkIniText(QIODevice &in, QIODevice *out = nullptr);

#endif

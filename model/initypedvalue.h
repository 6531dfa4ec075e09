#ifndef INITYPEDVALUE_H
#define INITYPEDVALUE_H

class QByteArray;

// Answers whether the raw INI value text[from, to) would become a typed value when
// the settings store reads it: after unescaping, the text or one of the items of a
// comma-separated list starts with a single "@" (a doubled "@@" is the escaped form
// of a plain "@"), other than the text form "@String(". Unescaping follows the store's rules: quotes, the escapes \a \b
// \f \n \r \t \v \" \? \' \\, hexadecimal \x and octal \0 escapes (kept to 16 bits),
// escaped line ends and unknown escapes dropped, blanks skipped at the start of an
// item and after a closing quote.
bool iniValueIsTyped(const QByteArray &text, int from, int to);

#endif

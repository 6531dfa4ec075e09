#ifndef NODETYPETITLE_H
#define NODETYPETITLE_H

#include <QString>

// The name a person reads for a node type, such as "Link, Ahead Right (white)": the
// tooltip and accessible name of the type in the node type picker.
QString nodeTypeTitle(int type);

#endif

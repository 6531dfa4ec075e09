#ifndef NODETYPE_H
#define NODETYPE_H

// The fixed catalogue of node types. A node's type is a row number in it; every
// part of the program that needs to know anything about a type asks here.

enum NodeCategory : int { Start = 0, Info = 1, Exit = 2, Link = 3, Media = 4, Music = 5 };

struct NodeType {
    int category; // a NodeCategory
    int type; // the row's own number
    int baseType; // row whose name and image stand for this type, turned by angle
    int angle; // arrow direction in whole degrees, clockwise from up
    const char *texture; // marker image resource (800x800 RGBA)
    const char *name; // short name, also the exported icon's file name
};

constexpr int NodeTypeCount = 25;
// The node type box offers rows 0..23; project files are limited to the same range.
constexpr int NodeTypeOfferedCount = 24;

extern const NodeType nodeTypes[NodeTypeCount];
extern const char *const nodeCategoryMenuIcons[6];

// Any value outside 0..24 answers as row 0.
int nodeTypeCategory(int type);
int nodeTypeAngle(int type);
const char *nodeTypeTexture(int type);
const char *nodeTypeName(int type);
const char *nodeTypeBaseName(int type);
const char *nodeTypeMenuIcon(int type);

#endif

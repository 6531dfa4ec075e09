/*
 * Keeps the table of node types and answers questions about a type number from it. The query
 * functions all go through row(), which turns an unknown number into row 0, so callers need no
 * range check of their own.
 */
#include "model/nodetype.h"

// A type is its row index, so inserting a row would change what the numbers after it mean in saved
// projects. Rows 1 to 12 are white and 13 to 24 repeat them in black, 12 further on. The eight
// arrows of a colour share one baseType: type 6 is base 3 turned by 135 degrees, type 18 is base
// 15 turned by the same angle.
const NodeType nodeTypes[NodeTypeCount] = {
    {Start, 0, 0, 0, ":/texture/start.png", "start"},
    {Info, 1, 1, 0, ":/texture/info-white.png", "winfo"},
    {Exit, 2, 2, 0, ":/texture/door-white.png", "wexit"},
    {Link, 3, 3, 0, ":/texture/link000-white.png", "wlink000"},
    {Link, 4, 3, 45, ":/texture/link045-white.png", "wlink045"},
    {Link, 5, 3, 90, ":/texture/link090-white.png", "wlink090"},
    {Link, 6, 3, 135, ":/texture/link135-white.png", "wlink135"},
    {Link, 7, 3, 180, ":/texture/link180-white.png", "wlink180"},
    {Link, 8, 3, 225, ":/texture/link225-white.png", "wlink225"},
    {Link, 9, 3, 270, ":/texture/link270-white.png", "wlink270"},
    {Link, 10, 3, 315, ":/texture/link315-white.png", "wlink315"},
    {Media, 11, 11, 0, ":/texture/media-white.png", "wmedia"},
    {Music, 12, 12, 0, ":/texture/music-white.png", "wmusic"},
    {Info, 13, 13, 0, ":/texture/info-black.png", "binfo"},
    {Exit, 14, 14, 0, ":/texture/door-black.png", "bexit"},
    {Link, 15, 15, 0, ":/texture/link000-black.png", "blink000"},
    {Link, 16, 15, 45, ":/texture/link045-black.png", "blink045"},
    {Link, 17, 15, 90, ":/texture/link090-black.png", "blink090"},
    {Link, 18, 15, 135, ":/texture/link135-black.png", "blink135"},
    {Link, 19, 15, 180, ":/texture/link180-black.png", "blink180"},
    {Link, 20, 15, 225, ":/texture/link225-black.png", "blink225"},
    {Link, 21, 15, 270, ":/texture/link270-black.png", "blink270"},
    {Link, 22, 15, 315, ":/texture/link315-black.png", "blink315"},
    {Media, 23, 23, 0, ":/texture/media-black.png", "bmedia"},
    {Music, 24, 24, 0, ":/texture/music-black.png", "bmusic"},
};

// Indexed by category, so the order must follow NodeCategory.
const char *const nodeCategoryMenuIcons[6] = {
    ":/texture/menu-start.png", ":/texture/menu-info.png",  ":/texture/menu-exit.png",
    ":/texture/menu-link.png",  ":/texture/menu-media.png", ":/texture/menu-music.png",
};

namespace {

// Types come from files and widgets; anything unknown is shown as the start marker
// rather than reading past the table.
const NodeType &row(int type)
{
    if (type < 0 || type >= NodeTypeCount)
        return nodeTypes[0];
    return nodeTypes[type];
}

} // namespace

int nodeTypeCategory(int type)
{
    return row(type).category;
}

int nodeTypeAngle(int type)
{
    return row(type).angle;
}

const char *nodeTypeTexture(int type)
{
    return row(type).texture;
}

const char *nodeTypeName(int type)
{
    return row(type).name;
}

const char *nodeTypeBaseName(int type)
{
    // Two lookups: type 20 has baseType 15 and answers "blink000", where nodeTypeName gives
    // "blink225".
    return nodeTypes[row(type).baseType].name;
}

const char *nodeTypeMenuIcon(int type)
{
    // The category comes from the table, not from the caller, so it stays within the six icons.
    return nodeCategoryMenuIcons[row(type).category];
}

/*
 * Holds the plug-in's fixed texts as constant arrays of pieces and writes them as complete
 * replies. WriteHelp opens the "/showme {" block, adds the heading, picks the index, the Info
 * lines or a topic by keyword, and closes the block. AppendPieces turns an array into coloured
 * names and plain text, while AppendInfoLines serves both WriteInfo and the "Info" keyword. Braces
 * inside the pieces are balanced, so the final brace still pairs with the opening one; new texts
 * must keep that.
 */
#include "item_id/brevoid_texts.h"

#include <span>

namespace item_id {
namespace {

using host_plugin::InfoSettings;
using host_plugin::ReplyWriter;

// One piece of a help text. A piece with a name is written as the name in
// kColorName, kColorReset, then its text; a piece without one is its text
// alone, every "%" in it as it stands.
struct Piece {
  // Empty marks a plain piece; AppendPieces tests nothing else to tell the two kinds apart.
  std::string_view name;
  std::string_view text;
};

constexpr Piece Named(std::string_view name, std::string_view text) { return {name, text}; }
constexpr Piece Plain(std::string_view text) { return {{}, text}; }

// The span only views its array, so topics of different lengths fit one table. The arrays must
// have static lifetime, as the constants below do.
struct Topic {
  std::string_view keyword;
  std::span<const Piece> pieces;
};

// Shown when Help gets no keyword. The "ItemCustom" keyword is not listed here; the end of the
// Data topic points to it. Nothing ties this list to kTopics, so a new topic needs an entry in
// both.
constexpr Piece kIndex[] = {
    Named("Info", " - Some information about the dll.\n"),
    Plain("\nCall Help with one of the following keywords as a parameter for specific help.\n\n"),
    Named("Data", " - How to set the ID information.\n"),
    Named("Abbr", " - How to set the abbreviation values.\n"),
    Named("Effects", " - How to set the effect values.\n"),
    Named("Affects", " - How to set the affect values.\n"),
    Named("Attributes", " - How to set the attribute values.\n"),
};

// Unlike the three topics after it, this one describes changing a value but no way to remove one.
constexpr Piece kAbbrTopic[] = {
    Named("Abbr",
          " - With no parameters it will list all the available abbreviation\n"
          "   values.  To change an abbreviation pass in: <abbr type>,<abbreviation>\n"
          "   Example: /calldll {Brevoid} {Abbr} {Level,Lev}\n"),
};

constexpr Piece kEffectsTopic[] = {
    Named("Effects",
          " - With no parameters it will list all the defined effects.\n"
          "   To change or add an effect pass in: <effect string>,<abbreviation>\n"
          "   To remove an effect pass in: <effect string>\n"
          "   Example: /calldll {Brevoid} {Effects} {ANTI-GOOD,AG}\n"),
};

constexpr Piece kAffectsTopic[] = {
    Named("Affects",
          " - With no parameters it will list all the defined affects.\n"
          "   To change or add an affect pass in: <affect string>,<abbreviation>\n"
          "   To remove an affect pass in: <affect string>\n"
          "   Example: /calldll {Brevoid} {Affects} {HITROLL,hit}\n"),
};

constexpr Piece kAttributesTopic[] = {
    Named("Attributes",
          " - With no parameters it will list all the defined attributes.\n"
          "   To change or add an attribute pass in: <attribute string>,<abbreviation>\n"
          "   To remove an attribute pass in: <attribute string>\n"
          "   Example: /calldll {Brevoid} {Attributes} {ANTI_THIEF,!T}\n"),
};

// Case tells tokens apart: for dice of 2d6, %d stands for the 2 and %D for the 6. The list is
// plain text, so a change to the formatter's tokens has to be repeated here by hand.
constexpr Piece kItemCustomTopic[] = {
    Named("ItemCustom",
          " - Creates an ID string based on a formatting string you\n"
          "   give it.\n"
          "   Example: /calldll {Brevoid} {ItemCustom} {Format String}\n"),
    Plain("   Example: /calldll {Brevoid} {ItemCustom} {say %n: %l %L %a }\n"
          "   The above example would produce a string that just has the Name, Level, \n"
          "   Location and Attributes.\n\n"),
    Plain("You can use any of the following format tokens:\n"),
    Named("%a", " - Attributes.\n"),
    Named("%A", " - ACAP.\n"),
    Named("%c", " - Condition.\n"),
    Named("%d", " - Number of Damage Dice.\n"),
    Named("%D", " - Number of Sides on Dice.\n"),
    Named("%e", " - Effects.\n"),
    Named("%f", " - Affect Name One.\n"),
    Named("%F", " - Affect Name Two.\n"),
    Named("%h", " - Current Charges.\n"),
    Named("%H", " - Maximum Charges.\n"),
    Named("%l", " - Level.\n"),
    Named("%L", " - Location.\n"),
    Named("%m", " - Affect Modifier One.\n"),
    Named("%M", " - Affect Modifier Two.\n"),
    Named("%n", " - Name.\n"),
    Named("%s", " - Spell Name(s).\n"),
    Named("%S", " - Spell Level.\n"),
    Named("%t", " - Type.\n"),
    Named("%v", " - Value.\n"),
    Named("%w", " - Weight.\n"),
};

// The names repeat the export names letter for letter, since they are what the user types into
// /calldll. Renaming an export means changing its entry here too.
constexpr Piece kDataTopic[] = {
    Named("ItemClear", " - Resets all the internal values for a new ID item.\n"),
    Named("ItemCondition", " - Sets the condition of the item.\n"),
    Named("ItemAffect", " - Must be passed in like: HITROLL,+2\n"),
    Named("ItemAcap", " - AC Apply value.\n"),
    Named("ItemAttributes", " - Sets the attributes of the item.\n"),
    Named("ItemDice", " - Set the damage dice of the item.\n"),
    Named("ItemLocations", " - Sets the equipable locations for the item.\n"),
    Named("ItemType", " - Set the type of item.\n"),
    Named("ItemEffects", " - Set the effects of the item.\n"),
    Named("ItemName", " - Set the name of the item.\n"),
    Named("ItemWeight", " - Set the weight of the item.\n"),
    Named("ItemValue", " - Set the value of item.\n"),
    Named("ItemSpellLevel", " - Set the spell level.\n"),
    Named("ItemSpellName", " - Set the spell name(s).\n"),
    // The empty line sets the setters apart from the two ID builders.
    Named("ItemCharges", " - Set the charges of the item.  Pass as: Current,Max\n\n"),
    Named("ItemBrief",
          " - Builds the ID string. Pass in what you want Gloamery to do with the\n"
          "   string.  /calldll {Brevoid} {ItemBrief} {say } would cause the string to be\n"
          "   said.\n"),
    Named("ItemCustom",
          " - Lets you decide how the ID result string is formatted.\n"
          "   /calldll {Brevoid} {Help} {ItemCustom} for more information.\n"),
};

// The comparison is exact, so "info" does not match; it falls through to the topic search and
// finds nothing there either.
constexpr std::string_view kInfoKeyword = "Info";

// Every keyword but "Info", whose topic depends on the settings.
constexpr Topic kTopics[] = {
    {"Abbr", kAbbrTopic},
    {"Effects", kEffectsTopic},
    {"Affects", kAffectsTopic},
    {"Attributes", kAttributesTopic},
    {"ItemCustom", kItemCustomTopic},
    {"Data", kDataTopic},
};

// Nothing is put between pieces, so each text brings its own line ends; one without a final
// newline would run into the next piece.
void AppendPieces(std::span<const Piece> pieces, ReplyWriter& reply) {
  for (const Piece& piece : pieces) {
    if (piece.name.empty()) {
      reply.Append(piece.text);
    } else {
      host_plugin::AppendHelpEntry(reply, piece.name, piece.text);
    }
  }
}

// The author, purpose and contact lines that the Info text and the "Info"
// topic share.
void AppendInfoLines(const InfoSettings& settings, ReplyWriter& reply) {
  // The leading spaces line up the colons of the three labels, each eight characters wide with its
  // colon.
  reply.Append(" Author: ");
  // Author and contact come from the build settings and may hold characters special to the host,
  // so they are escaped; the fixed text around them is written as it stands.
  reply.AppendHostSafe(settings.author);
  reply.Append(".\nPurpose: Provide an adjustable abbreviated ID for Duskmarch.\n  Email: ");
  reply.AppendHostSafe(settings.contact);
  reply.Append('\n');
}

}  // namespace

void WriteVersion(ReplyWriter& reply) { host_plugin::AppendVersionLine(reply, "3.3"); }

// The newline after the brace starts the author line on a line of its own; WriteHelp has its
// heading in that place.
void WriteInfo(const InfoSettings& settings, ReplyWriter& reply) {
  reply.Append("/showme {\n");
  AppendInfoLines(settings, reply);
  reply.Append('}');
}

// The heading and closing brace are written on every path, so an unknown keyword such as
// "ItemBrief" still gives a complete command with the heading alone.
void WriteHelp(const InfoSettings& settings, std::string_view keyword, ReplyWriter& reply) {
  reply.Append("/showme {");
  host_plugin::AppendHelpHeading(reply, "Brevoid.dll");
  if (keyword.empty()) {
    AppendPieces(kIndex, reply);
  } else if (keyword == kInfoKeyword) {
    AppendInfoLines(settings, reply);
  } else {
    // The loop runs on after a match, so keywords in kTopics must stay distinct: a repeated one
    // would print both topics.
    for (const Topic& topic : kTopics) {
      if (keyword == topic.keyword) AppendPieces(topic.pieces, reply);
    }
  }
  reply.Append('}');
}

}  // namespace item_id

/*
 * Parses a language document with pugixml and adds a table entry for each named child element of
 * the root. Parse checks that the document is well formed and has the right root before it touches
 * the table, so those two failures leave the table as it was. AppendText gathers each element's
 * text.
 */
#include "framework/Localisation/LocaXml.h"

#include <pugixml.hpp>

#include "engine/Debug.h"

namespace {

// The concatenated text of every text and CDATA node below `node`, in document order.
void AppendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += child.value();
                break;
            case pugi::node_element:
                // Recursion keeps the text of nested elements and drops their markup: "Tap ", a
                // nested "here" and " now" join as "Tap here now".
                AppendText(child, out);
                break;
            default:
                break;
        }
    }
}

}  // namespace

bool LocaXml::Parse(std::string_view xml, std::string_view source, Table& table) {
    pugi::xml_document document;
    // parse_ws_pcdata keeps text nodes made of blanks alone, which pugixml drops by default;
    // without it a space between two nested elements would vanish.
    pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
        engine::Debug::LogError("[LocaManager] Cannot read the localisation file " + std::string(source) + " : " +
                                result.description() + " at offset " + std::to_string(result.offset));
        return false;
    }
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "resources") {
        engine::Debug::LogError("[LocaManager] The localisation file " + std::string(source) +
                                " has no \"resources\" root");
        return false;
    }
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        // With blanks kept, the line breaks between elements arrive as text nodes too and are
        // passed over here.
        if (element.type() != pugi::node_element) continue;
        pugi::xml_attribute name = element.attribute("name");
        if (!name) {
            engine::Debug::LogWarning("[LocaManager] An element <" + std::string(element.name()) +
                                      "> without a \"name\" attribute in " + std::string(source) + " is skipped");
            continue;
        }
        std::string text;
        AppendText(element, text);
        // try_emplace leaves an existing entry alone, including one that was in the table before
        // this call.
        auto [it, added] = table.try_emplace(name.value(), std::move(text));
        if (!added) {
            engine::Debug::LogWarning("[LocaManager] Duplicate key : [" + it->first + "] in " + std::string(source) +
                                      ", the first text is kept");
        }
    }
    return true;
}

/*
 * Collects the parts of one request and turns them into an immutable core. The mutators here check
 * the built flag first, then edit the definition or the query list, and Freeze sets that flag and
 * hands over a copy.
 */
#include "sdk/foundation/Http/HttpRequestBuilder.h"

#include "platform/text/TextUtil.h"
#include "sdk/foundation/Exceptions/InvalidOperationException.h"

namespace Nuvio::Sdk::Foundation {

HttpRequestBuilderState::HttpRequestBuilderState(std::string _method, Uri _uri) {
    m_Definition.Method = std::move(_method);
    m_Definition.Uri = std::move(_uri);
}

void HttpRequestBuilderState::EnsureNotBuilt() const {
    if (m_Built) throw InvalidOperationException("The builder has already been built!");
}

void HttpRequestBuilderState::AddHeaderChecked(std::string _name, std::string _value) {
    EnsureNotBuilt();
    m_Definition.Headers.emplace_back(std::move(_name), std::move(_value));
}

void HttpRequestBuilderState::SetJsonBody(const std::string& _json) {
    EnsureNotBuilt();
    // Any earlier Content-Type goes, whatever its case, so the request carries one.
    std::erase_if(m_Definition.Headers, [](const auto& header) { return platform::EqualsIgnoreCaseAscii(header.first, "Content-Type"); });
    m_Definition.Headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    m_Definition.Body = _json;
}

void HttpRequestBuilderState::AddQuery(std::string _name, std::string _value) {
    EnsureNotBuilt();
    // Values are grouped under the first use of their name: a=1, b=2, a=3 is sent as a=1, a=3,
    // b=2.
    for (auto& [name, values] : m_QueryParams) {
        if (name == _name) {
            values.push_back(std::move(_value));
            return;
        }
    }
    m_QueryParams.emplace_back(std::move(_name), std::vector<std::string>{std::move(_value)});
}

std::shared_ptr<const HttpRequestCore> HttpRequestBuilderState::Freeze() {
    EnsureNotBuilt();
    // Set before the work below, so a throw there still leaves the builder spent.
    m_Built = true;
    std::vector<std::pair<std::string, std::string>> flat;
    for (const auto& [name, values] : m_QueryParams)
        for (const auto& value : values) flat.emplace_back(name, value);
    // Only the copy gets the query; the builder's own definition keeps the bare URI.
    HttpRequestDefinition spec = m_Definition;
    spec.Uri = spec.Uri.WithQueryParameters(flat);
    return std::make_shared<const HttpRequestCore>(std::move(spec));
}

}  // namespace Nuvio::Sdk::Foundation

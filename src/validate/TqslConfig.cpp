/*
 * Loads TQSL's config.xml into sorted tables and answers lookups on them. LoadTqslConfig tries two
 * places and keeps the newer file that can be read; for each, ReadTqslConfig opens the file and
 * hands it to TqslConfigReader, which walks the XML once, fills the vectors and sorts them at the
 * end. The Find methods search those vectors by halves, so they depend on the very order that Sort
 * leaves. A failed read gives a null pointer and a reason, which ends up in the status text.
 */
#include "validate/TqslConfig.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>

#include "base/XdgFolders.h"
#include "base/AsciiCase.h"

namespace {

bool LessFolded(std::string_view a, std::string_view b) { return CompareFolded(a, b) < 0; }

// The element the reader stands on, found among `sorted` by `key`.
template <class T, class Key>
const T* FindSorted(const std::vector<T>& sorted, std::string_view name, Key key) {
    // `sorted` must already be in LessFolded order of the same key, or the search misses entries.
    // Of entries with equal names it finds the first.
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), name,
                                        [&](const T& item, std::string_view n) { return LessFolded(key(item), n); });
    // The search stops at the first entry not less than the name, which may be a different one or
    // the end, hence the test for equality.
    return found != sorted.end() && EqualFolded(key(*found), name) ? &*found : nullptr;
}

std::string Text(QStringView text) { return text.toString().toStdString(); }

QStringView Attribute(const QXmlStreamAttributes& attributes, const char* name) {
    return attributes.value(QLatin1String(name));
}

// "1945-11-15 00:00:00" or "2019-04-07" as 19451115; 0 for anything else.
int ReadDate(QStringView text) {
    // The length is tested first, as the two dashes are read by index. Whatever follows the tenth
    // character, such as a time, is ignored.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-') return 0;
    bool ok = false;
    const int year = text.mid(0, 4).toInt(&ok);
    if (!ok) return 0;
    const int month = text.mid(5, 2).toInt(&ok);
    if (!ok || month < 1 || month > 12) return 0;
    const int day = text.mid(8, 2).toInt(&ok);
    if (!ok || day < 1 || day > 31) return 0;
    // Year, month and day in this order of weight let two dates be compared as numbers.
    return year * 10000 + month * 100 + day;
}

// "02:01,02:03": pairs of an ITU zone and a CQ zone.
std::vector<TqslZones> ReadZoneMap(QStringView text) {
    // A pair without a colon, or with a half that is no number, is dropped and the others are
    // kept: "02:01,x,02:03" gives two pairs.
    std::vector<TqslZones> zones;
    for (const QStringView pair : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype colon = pair.indexOf(u':');
        if (colon < 0) continue;
        bool itu = false, cq = false;
        const TqslZones z{pair.left(colon).toInt(&itu), pair.mid(colon + 1).toInt(&cq)};
        if (itu && cq) zones.push_back(z);
    }
    return zones;
}

}  // namespace

// Reads config.xml into a TqslConfig with Qt's XML reader, an element at a time: each entry
// by the part of the file (the root's child: <adifmap>, <bands>, ...) that holds it.
class TqslConfigReader {
public:
    // The XML reader keeps a pointer to the device, so the device must be open and outlive this
    // object.
    TqslConfigReader(QIODevice& device, const std::string& path) : m_xml(&device) {
        m_config = std::make_shared<TqslConfig>();
        m_config->path = path;
    }

    // Returns the configuration, or null with the reason in `error`. It uses up the device and
    // hands out the object it fills, so a reader serves for one call.
    std::shared_ptr<const TqslConfig> Read(std::string& error) {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"tqslconfig") {
            error = m_xml.hasError() ? Where() : "it is no TQSL configuration (its first element is not tqslconfig)";
            return nullptr;
        }
        const QXmlStreamAttributes root = m_xml.attributes();
        m_config->majorVersion = Attribute(root, "majorversion").toInt();
        m_config->minorVersion = Attribute(root, "minorversion").toInt();
        int depth = 1;  // of the element the reader is in; the root is 1
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // Depth 2 is a child of the root and names the part; Entry sees only what lies
                // deeper. In <bands><band>, <bands> raises the depth to 2 and <band> to 3.
                if (++depth == 2) {
                    m_part = Text(m_xml.name());
                    m_parts.push_back(m_part);
                } else if (Entry()) {
                    --depth;  // its text was read, and its end with it
                }
            } else if (token == QXmlStreamReader::EndElement) {
                // The depth is compared before it is lowered, so 2 means that the part itself has
                // just ended.
                if (depth-- == 2) m_part.clear();
            }
        }
        // atEnd is also true after an error, so the end of the loop alone does not tell a complete
        // file from a broken one.
        if (m_xml.hasError()) {
            error = Where();
            return nullptr;
        }
        // Only the presence of each part is required; one without entries passes.
        for (const char* part : {"adifmap", "bands", "modes", "propmodes", "satellites", "dxcc", "locfields", "locpages"})
            if (std::find(m_parts.begin(), m_parts.end(), part) == m_parts.end()) {
                error = std::string("it has no <") + part + "> part";
                return nullptr;
            }
        // Sorting has to wait until everything is read: while reading, values are appended to the
        // last location field, which must still be the one just met.
        Sort();
        return m_config;
    }

private:
    std::string Where() const {
        return "line " + std::to_string(m_xml.lineNumber()) + ": " + m_xml.errorString().toStdString();
    }

    // One element inside a part; true when its text was read (and its end with it).
    bool Entry() {
        // readElementText moves the reader on to the element's end, so each branch takes its
        // attributes before it reads the text. A child element inside such a text is an error to
        // Qt, and the whole read then fails.
        const QStringView name = m_xml.name();
        const QXmlStreamAttributes a = m_xml.attributes();
        TqslConfig& c = *m_config;
        if (m_part == "adifmap" && name == u"adifmode") {
            TqslModeEntry e{{}, Text(Attribute(a, "adif-mode")), Text(Attribute(a, "adif-submode")), Text(Attribute(a, "mode"))};
            e.item = Text(m_xml.readElementText());
            c.m_modes.push_back(std::move(e));
            return true;
        } else if (m_part == "bands" && name == u"band") {
            // The configuration gives the edges of HF bands in kHz, those of the others in MHz.
            const double unit = Attribute(a, "spectrum") == u"HF" ? 1000 : 1;
            // An HF edge of 14000 becomes 14.0 MHz, while an edge of 144 in another spectrum stays
            // 144.
            const double low = Attribute(a, "low").toDouble() / unit, high = Attribute(a, "high").toDouble() / unit;
            c.m_bands.push_back({Text(m_xml.readElementText()), low, high});
            return true;
        } else if (m_part == "modes" && name == u"mode") {
            const std::string group = Text(Attribute(a, "group"));
            c.m_lotwModes.push_back({Text(m_xml.readElementText()), group});
            return true;
        } else if (m_part == "propmodes" && name == u"propmode") {
            // The name is an attribute and no text is read, so this falls through to false and the
            // loop in Read meets the end tag itself.
            c.m_propModes.push_back(Text(Attribute(a, "name")));
        } else if (m_part == "satellites" && name == u"satellite") {
            // A date that is absent or unreadable becomes 0.
            TqslSatellite s{Text(Attribute(a, "name")), {}, ReadDate(Attribute(a, "startDate")), ReadDate(Attribute(a, "endDate"))};
            s.description = Text(m_xml.readElementText());
            c.m_satellites.push_back(std::move(s));
            return true;
        } else if (m_part == "dxcc" && name == u"entity") {
            TqslEntity e;
            e.code = Attribute(a, "arrlId").toInt();
            e.deleted = Attribute(a, "deleted") == u"1";
            e.validFrom = ReadDate(Attribute(a, "valid"));
            e.validUntil = ReadDate(Attribute(a, "invalid"));
            e.zones = ReadZoneMap(Attribute(a, "zonemap"));
            e.name = Text(m_xml.readElementText());
            c.m_entities.push_back(std::move(e));
            return true;
        } else if (m_part == "locfields" && name == u"field") {
            // The field starts without values; the <enum> elements inside it come through later
            // calls, so its end must not be consumed here.
            c.m_locationFields.push_back({Text(Attribute(a, "Id")), Text(Attribute(a, "label")), Text(Attribute(a, "dependsOn")), {}});
        } else if (m_part == "locfields" && name == u"enums") {
            // Kept for the <enum> elements that follow, until the next <enums> replaces it.
            m_dependency = Text(Attribute(a, "dependency"));
        } else if (m_part == "locfields" && name == u"enum" && !c.m_locationFields.empty()) {
            // Belongs to the location field met last, under the dependency of the <enums> around
            // it.
            TqslSubdivision s{m_dependency, Text(Attribute(a, "value")), {}, ReadZoneMap(Attribute(a, "zonemap"))};
            s.name = Text(m_xml.readElementText());
            c.m_locationFields.back().values.push_back(std::move(s));
            return true;
        } else if (m_part == "locpages" && name == u"page") {
            // Only a page that depends on DXCC is tied to an entity; the fields of other pages are
            // not recorded.
            m_pageEntity = Attribute(a, "dependsOn") == u"DXCC" ? Attribute(a, "dependency").toInt() : -1;
        } else if (m_part == "locpages" && name == u"pageField") {
            // The text is read even when the page has no entity, because returning true promises
            // that the end tag is gone.
            const std::string field = Text(m_xml.readElementText());
            if (m_pageEntity >= 0) c.m_entityFields.emplace_back(m_pageEntity, field);
            return true;
        }
        // The element stays open for Read, which goes on to its children. Unknown elements end
        // here too and are passed over.
        return false;
    }

    // Each order here must match the comparison of the lookup that uses it. The sorts are stable,
    // so of entries with equal keys the first in the file stays first and is the one found.
    void Sort() {
        TqslConfig& c = *m_config;
        std::stable_sort(c.m_modes.begin(), c.m_modes.end(),
                         [](const TqslModeEntry& x, const TqslModeEntry& y) { return LessFolded(x.item, y.item); });
        const auto byName = [](const auto& x, const auto& y) { return LessFolded(x.name, y.name); };
        std::stable_sort(c.m_lotwModes.begin(), c.m_lotwModes.end(), byName);
        std::stable_sort(c.m_bands.begin(), c.m_bands.end(), byName);
        std::stable_sort(c.m_satellites.begin(), c.m_satellites.end(), byName);
        std::stable_sort(c.m_entities.begin(), c.m_entities.end(),
                         [](const TqslEntity& x, const TqslEntity& y) { return x.code < y.code; });
        // The propagation modes are not sorted, so the joined list keeps the file's order.
        for (const std::string& p : c.m_propModes) c.m_propModeList += (c.m_propModeList.empty() ? "" : ", ") + p;
        // Only the fields with values hold subdivisions.
        c.m_locationFields.erase(std::remove_if(c.m_locationFields.begin(), c.m_locationFields.end(),
                                                [](const TqslLocationField& f) { return f.values.empty(); }),
                                 c.m_locationFields.end());
        for (TqslLocationField& field : c.m_locationFields)
            std::stable_sort(field.values.begin(), field.values.end(), [](const TqslSubdivision& x, const TqslSubdivision& y) {
                // Dependency first, then value: the same pair of keys that FindSubdivision
                // searches by.
                const int dependency = CompareFolded(x.dependency, y.dependency);
                return dependency != 0 ? dependency < 0 : LessFolded(x.value, y.value);
            });
    }

    QXmlStreamReader m_xml;
    std::shared_ptr<TqslConfig> m_config;
    std::string m_part;  // the part being read, "bands"
    std::vector<std::string> m_parts;  // every part met
    std::string m_dependency;  // of the <enums> being read
    int m_pageEntity = -1;     // the entity of the <page> being read, -1: no entity's
};

std::string TqslConfig::Version() const { return std::to_string(majorVersion) + "." + std::to_string(minorVersion); }

// The result points into the configuration's own vector, so it is good only as long as the
// configuration is held.
const TqslModeEntry* TqslConfig::FindMode(std::string_view item) const {
    return FindSorted(m_modes, item, [](const TqslModeEntry& e) -> std::string_view { return e.item; });
}

const TqslLotwMode* TqslConfig::FindLotwMode(std::string_view name) const {
    return FindSorted(m_lotwModes, name, [](const TqslLotwMode& m) -> std::string_view { return m.name; });
}

const TqslBand* TqslConfig::FindBand(std::string_view name) const {
    return FindSorted(m_bands, name, [](const TqslBand& b) -> std::string_view { return b.name; });
}

const TqslBand* TqslConfig::BandForFrequency(double mhz) const {
    // Bands are ordered by name, not by frequency, so each is tried. Both edges count as inside.
    for (const TqslBand& band : m_bands)
        if (mhz >= band.lowerMHz && mhz <= band.upperMHz) return &band;
    return nullptr;
}

bool TqslConfig::HasPropMode(std::string_view name) const {
    // A plain scan, since this list is left unsorted.
    return std::any_of(m_propModes.begin(), m_propModes.end(), [&](const std::string& p) { return EqualFolded(p, name); });
}

const TqslSatellite* TqslConfig::FindSatellite(std::string_view name) const {
    return FindSorted(m_satellites, name, [](const TqslSatellite& s) -> std::string_view { return s.name; });
}

const TqslEntity* TqslConfig::FindEntity(int code) const {
    const auto found = std::lower_bound(m_entities.begin(), m_entities.end(), code,
                                        [](const TqslEntity& e, int c) { return e.code < c; });
    return found != m_entities.end() && found->code == code ? &*found : nullptr;
}

const TqslLocationField* TqslConfig::EntityField(int code, const std::vector<std::string_view>& ids) const {
    for (const auto& [entity, id] : m_entityFields) {
        // The entity's page fields decide the order, not `ids`, and ids are compared with letter
        // case. A field that Sort dropped for having no values is not found below, and the search
        // moves on to the next.
        if (entity != code || std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
        for (const TqslLocationField& field : m_locationFields)
            if (field.id == id) return &field;
    }
    return nullptr;
}

const TqslSubdivision* TqslConfig::FindSubdivision(const TqslLocationField& field, std::string_view dependency,
                                                   std::string_view value) const {
    // Values that depend on nothing belong to every entity whose page has the field.
    for (const std::string_view scope : {dependency, std::string_view()}) {
        // The first round looks under the given dependency, the second among the values without
        // one, so an entity's own value wins over a general one.
        const auto found = std::lower_bound(field.values.begin(), field.values.end(), std::make_pair(scope, value),
                                            [](const TqslSubdivision& s, const std::pair<std::string_view, std::string_view>& key) {
                                                const int d = CompareFolded(s.dependency, key.first);
                                                return d != 0 ? d < 0 : LessFolded(s.value, key.second);
                                            });
        if (found != field.values.end() && EqualFolded(found->dependency, scope) && EqualFolded(found->value, value))
            return &*found;
        // With an empty dependency the first round already searched the general values, so a
        // second would only repeat it.
        if (scope.empty()) break;
    }
    return nullptr;
}

std::vector<const TqslSubdivision*> TqslConfig::ValuesOf(const TqslLocationField& field, std::string_view dependency) const {
    std::vector<const TqslSubdivision*> values;
    for (const TqslSubdivision& s : field.values)
        if (EqualFolded(s.dependency, dependency)) values.push_back(&s);
    // General values stand in only when the dependency has none of its own; the two are not mixed.
    if (values.empty())
        for (const TqslSubdivision& s : field.values)
            if (s.dependency.empty()) values.push_back(&s);
    return values;
}

std::shared_ptr<const TqslConfig> ReadTqslConfig(const std::string& path, std::string& error) {
    QFile file(PathText(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString().toStdString();
        return nullptr;
    }
    // The reader lives only for this call, while `file` stays open until it returns.
    return TqslConfigReader(file, path).Read(error);
}

TqslConfigLocations DefaultTqslConfigLocations() {
    return {PathBytes(QDir::homePath()) + "/.tqsl/config.xml", "/usr/share/TrustedQSL/config.xml"};
}

namespace {

bool Exists(const std::string& path) { return QFile::exists(PathText(path)); }

bool Newer(const TqslConfig& a, const TqslConfig& b) {
    // The parts are compared as numbers, the minor one only when the major ones are equal: 11.10
    // is newer than 11.9, and 12.0 newer than both.
    return a.majorVersion != b.majorVersion ? a.majorVersion > b.majorVersion : a.minorVersion > b.minorVersion;
}

std::string Used(const TqslConfig& config) { return "TQSL configuration " + config.Version() + ", " + config.path; }

}  // namespace

TqslConfigLoad LoadTqslConfig(const TqslConfigLocations& locations) {
    std::string updatedError, installedError;
    std::shared_ptr<const TqslConfig> updated, installed;
    const bool haveUpdated = Exists(locations.updated), haveInstalled = Exists(locations.installed);
    if (haveUpdated) updated = ReadTqslConfig(locations.updated, updatedError);
    if (haveInstalled) installed = ReadTqslConfig(locations.installed, installedError);
    // On equal versions the updated copy wins; the installed one is taken only when strictly newer
    // or when the other could not be read.
    if (updated && (!installed || !Newer(*installed, *updated))) return {updated, Used(*updated)};
    if (installed) {
        // With both read, getting here means that the installed one is newer, and the status says
        // which version was passed over.
        if (updated)
            return {installed, Used(*installed) + " (newer than " + updated->Version() + " of " + updated->path + ")"};
        if (haveUpdated)
            return {installed, Used(*installed) + " (" + locations.updated + " cannot be read: " + updatedError + ")"};
        return {installed, Used(*installed)};
    }
    std::string status = "No TQSL configuration: ";
    if (!haveUpdated && !haveInstalled) {
        status += "neither " + locations.updated + " nor " + locations.installed + " is there";
    } else {
        if (haveUpdated) status += locations.updated + " cannot be read: " + updatedError;
        if (haveUpdated && haveInstalled) status += "; ";
        if (haveInstalled) status += locations.installed + " cannot be read: " + installedError;
        // At least one file exists in this branch, so this names the single absent one, if there
        // is one.
        if (!haveUpdated || !haveInstalled) status += "; " + (haveUpdated ? locations.installed : locations.updated) + " is not there";
    }
    return {nullptr, status + "; install the trustedqsl package (TQSL)"};
}

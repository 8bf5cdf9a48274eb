// Writes an edition's page from the window table, when the page is built: index.html with the
// thirteen controls in tab order and the texts the window opens with, ostavel.css with their
// places, fonts and colours, and for each font the page ships the text it has to show, for
// the fonts to be cut down to those glyphs.
//
// The page is made here rather than by the program at start, so that the whole window, with
// its first texts, stands at the first paint, before the program has even loaded, and reads
// the same to a screen reader or a browser without scripts.
//
// usage: makepage PAGE GLYPHS PICTURE
//   PAGE, GLYPHS: the folders to write the page and the glyph lists into
//   PICTURE: the edition's picture at 1x, in PAGE, e.g. snow.png; its 2x one beside it

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/form.h"
#include "remarks/remarks.h"

namespace ostavel::web {

namespace {

// The faces the page carries, cut from Debian's M+ fonts. Size in CSS px: the window's pixels.
struct WebFont {
    std::string_view file;  // under fonts/, .woff2
    std::string_view family;
    int weight;
};
constexpr WebFont gothic{"mplus1-regular", "M PLUS 1", 400};
constexpr WebFont gothicBold{"mplus1-bold", "M PLUS 1", 700};
constexpr WebFont digits{"mplus1code-bold", "M PLUS 1 Code", 700};
constexpr std::array<const WebFont*, 3> webFonts{&gothic, &gothicBold, &digits};
// Of the buttons and of a label with no face of its own: the desktop's 9-point message font.
constexpr int defaultPixelSize = 12;
// Text under 12 px is hard to read on a phone. The texts of that size, which are short enough,
// keep it down to a window this wide, a small phone's, and only then shrink with the window.
constexpr int legibleDownTo = 360;

// What a search engine says of the page.
constexpr std::string_view description =
    "六匹のくまが吹き出しをスロットのように回して、ロト6・ミニロト・Numbers3・Numbers4 "
    "の数字を楽しく予想します。";

// Said in the window where the program cannot run: without scripts, and where it fails to
// start (no WebAssembly, a file that does not load); page.js shows the second. In the system's
// font: the page's own fonts carry only the glyphs of the window's texts.
constexpr std::string_view needsScripts =
    "このページは JavaScript で動きます。ブラウザーの設定で JavaScript を有効にしてください。";
constexpr std::string_view cannotStart =
    "このブラウザーではプログラムを起動できませんでした。ページを読み込み直すか、"
    "新しいブラウザーで開いてください。";

const WebFont& webFont(const layout::Font& font) {
    if (font.fixedPitch) {
        return digits;
    }
    return font.bold ? gothicBold : gothic;
}

// A PNG's width and height, from its header; none where the file is not a PNG.
std::optional<layout::Pixels> pictureSize(const std::string& path) {
    std::ifstream png(path, std::ios::binary);
    std::array<unsigned char, 24> header{};
    png.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto word = [&](std::size_t at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    constexpr std::array<unsigned char, 16> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!png || !std::equal(signature.begin(), signature.end(), header.begin())) {
        return std::nullopt;
    }
    return layout::Pixels{0, 0, word(16), word(20)};
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    return out;
}

// A length of the window in CSS: its pixels at full size, scaled with the window where the
// screen is narrower.
std::string px(int pixels) {
    return "calc(" + std::to_string(pixels) + "*var(--px))";
}

std::string rgb(layout::Rgb colour) {
    using std::to_string;
    return "rgb(" + to_string(colour.red) + ',' + to_string(colour.green) + ',' +
           to_string(colour.blue) + ')';
}

std::string fontSize(int pixels) {
    if (pixels > defaultPixelSize) {
        return px(pixels);
    }
    const int window = layout::pixels(layout::clientArea).width;
    return "min(" + std::to_string(pixels) + "px," + px(pixels) + "*" + std::to_string(window) +
           "/" + std::to_string(legibleDownTo) + ")";
}

std::string fontRule(const layout::Font& font) {
    const WebFont& face = webFont(font);
    std::string rule = "font:" + std::to_string(face.weight) + ' ' +
                       fontSize(font.pixelSize != 0 ? font.pixelSize : defaultPixelSize) + " \"" +
                       std::string(face.family) + '"';
    for (std::string_view desktopFace : font.faces) {
        rule += ",\"" + std::string(desktopFace) + '"';
    }
    // M PLUS 1 sets kana a little wider than the proportional gothic the window was laid out
    // for: a touch tighter, the longest message, Mini Loto's drawing days, fits its line.
    return rule + (font.fixedPitch ? ",monospace" : ",sans-serif;letter-spacing:-.03em");
}

void writeStyle(std::ostream& css, const Edition& edition, layout::Pixels picture) {
    const layout::Pixels window = layout::pixels(layout::clientArea);
    for (const WebFont* font : webFonts) {
        css << "@font-face{font-family:\"" << font->family << "\";font-weight:" << font->weight
            << ";font-display:block;src:url(fonts/" << font->file << ".woff2)format(\"woff2\")}\n";
    }
    // The window at its size, or, on a narrower or lower screen, scaled down as a whole to fit:
    // every length below is in --px, laid out afresh at the scale, so it stays sharp.
    css << "html,body{margin:0;height:100%;overflow:hidden;background:Canvas}\n"
        << "body{display:grid;place-items:center}\n"
        << "#" << layout::windowName << "{position:relative;overflow:hidden;"
        << "container-type:inline-size;width:min(" << window.width << "px,100vw,calc(100vh*"
        << window.width << '/' << window.height << "));aspect-ratio:" << window.width << '/'
        << window.height << "}\n"
        << "#" << layout::windowName << ">*{position:absolute;box-sizing:border-box;margin:0;"
        << "--px:calc(100cqw/" << window.width << ")}\n"
        << "button{z-index:1;padding:0;white-space:nowrap;" << fontRule({}) << "}\n";
    // A text that outgrows its box, as a reader's own text spacing may make it, runs on over
    // the picture rather than be cut off.
    css << ".label{padding:0;white-space:nowrap;line-height:normal;pointer-events:none}\n"
        << ".unseen{position:absolute;width:1px;height:1px;overflow:hidden;"
        << "clip-path:inset(50%)}\n"
        << ".notice{z-index:2;left:" << px(24) << ";top:" << px(112) << ";width:" << px(373)
        << ";padding:" << px(8) << ";border:1px solid CanvasText;background:Canvas;"
        << "color:CanvasText;font:" << px(defaultPixelSize) << "/1.5 sans-serif}\n"
        << "button:disabled{opacity:.5}\n";
    for (const layout::Control& control : layout::controls) {
        const layout::Pixels place = layout::pixels(control.place);
        css << '#' << control.name << "{left:" << px(place.left) << ";top:" << px(place.top)
            << ";width:" << px(place.width) << ";height:" << px(place.height);
        if (control.kind == layout::Kind::Label) {
            css << ';' << fontRule(control.font)
                << (control.align == layout::Align::Centre ? ";text-align:center" : "");
            const std::optional<Rgb> ink = layout::inkColour(control, edition);
            css << ";color:" << (ink ? rgb(*ink) : "CanvasText");
            css << (control.opaque ? ";background:Canvas" : "");
        }
        css << "}\n";
    }
    // The credit line takes the pointer, so that its address can be selected and copied.
    css << '#' << layout::controlOf(Label::Label9).name << "{pointer-events:auto}\n";
    // Drawn unscaled from the top-left corner; its right and bottom edges are cut off. Its
    // element only chooses the format.
    css << "picture{display:contents}\n#picture{position:absolute;left:0;top:0;width:"
        << px(picture.width) << ";height:" << px(picture.height) << "}\n";
}

// The picture at 1x and at 2x, in one format.
std::string srcset(std::string_view picture, std::string_view format) {
    const std::string name(picture), suffix = std::string(".") + std::string(format);
    return name + suffix + " 1x," + name + "@2x" + suffix + " 2x";
}

void writePage(std::ostream& html, const Edition& edition, std::string_view picture,
               layout::Pixels size) {
    html << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
         // Scripts and workers from the page's own files, and the blob its timer worker is made
         // from; WebAssembly compiled; no inline script or style.
         << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; "
         << "script-src 'self' blob: 'wasm-unsafe-eval'; worker-src 'self' blob:; "
         << "object-src 'none'; base-uri 'none'\">\n"
         << "<meta name=\"description\" content=\"" << description << "\">\n"
         << "<meta name=\"theme-color\" content=\"#ffffff\">\n"
         << "<title>" << escaped(layout::title) << "</title>\n"
         << "<link rel=\"icon\" href=\"icon-32.png\">\n"
         << "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
         << "<link rel=\"stylesheet\" href=\"ostavel.css\">\n";
    for (const WebFont* font : webFonts) {
        html << "<link rel=\"preload\" href=\"fonts/" << font->file
             << ".woff2\" as=\"font\" type=\"font/woff2\" crossorigin>\n";
    }
    html << "<script src=\"ostavel.js\" defer></script>\n</head>\n<body>\n"
         << "<main id=\"" << layout::windowName << "\" aria-busy=\"true\">\n";
    // The picture for the screen's scale, in WebP, or in PNG where a browser lacks WebP.
    html << "<picture><source type=\"image/webp\" srcset=\"" << srcset(picture, "webp") << "\">"
         << "<img id=\"picture\" src=\"" << picture << ".png\" srcset=\"" << srcset(picture, "png")
         << "\" width=\"" << size.width << "\" height=\"" << size.height << "\" alt=\"\">"
         << "</picture>\n";
    // The buttons take no press until the program runs (page.js).
    for (const layout::Control& control : layout::controls) {
        if (control.kind == layout::Kind::Button) {
            html << "<button id=\"" << control.name << "\" data-button=\""
                 << static_cast<int>(control.button) << "\" inert>" << escaped(control.text)
                 << "</button>\n";
            continue;
        }
        // The headline heads the page.
        const std::string_view tag = control.label == headline ? "h1" : "div";
        html << '<' << tag << " id=\"" << control.name << "\" class=\"label\">"
             << escaped(layout::openingText(control, edition)) << "</" << tag << ">\n";
    }
    html << "<noscript class=\"notice\">" << needsScripts << "</noscript>\n"
         << "<p id=\"failed\" class=\"notice\" role=\"alert\" hidden>" << cannotStart << "</p>\n";
    // What the form announces, each in a paragraph of its own, read out in order (page.js).
    html << "</main>\n<div id=\"announcer\" class=\"unseen\" role=\"log\" aria-live=\"polite\">"
         << "</div>\n</body>\n</html>\n";
}

// Every text the window can show, by the font that shows it.
void writeGlyphs(const std::string& folder, const Edition& edition) {
    std::map<const WebFont*, std::set<std::string>> texts;
    const auto add = [&](Label label, std::string_view text) {
        texts[&webFont(layout::controlOf(label).font)].emplace(text);
    };
    for (const layout::Control& control : layout::controls) {
        if (control.kind == layout::Kind::Button) {
            texts[&webFont({})].emplace(control.text);
        } else {
            add(control.label, layout::openingText(control, edition));
        }
    }
    for (const Button button :
         {Button::miniroto, Button::roto6, Button::Numbers3, Button::Numbers4}) {
        for (const Step& step : gameOf(button).script) {
            if (step.kind == Step::Kind::Headline || step.kind == Step::Kind::Message) {
                add(step.kind == Step::Kind::Headline ? headline : messageLine, step.text);
            }
        }
    }
    for (const RemarkTable* table : {&waitingRemarks, &closingRemarks}) {
        for (std::string_view remark : *table) {
            add(messageLine, remark);
        }
    }
    add(numberLabel(1), "0123456789");
    for (const WebFont* font : webFonts) {
        std::ofstream out(folder + "/glyphs-" + std::string(font->file) + ".txt");
        for (const std::string& text : texts[font]) {
            out << text << '\n';
        }
    }
}

}  // namespace

}  // namespace ostavel::web

int main(int argc, char* argv[]) {
    using namespace ostavel;
    if (argc != 4) {
        std::cerr << "usage: makepage PAGE GLYPHS PICTURE\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::string picture = std::string(argv[3]).substr(0, std::string(argv[3]).rfind('.'));
    const std::optional<layout::Pixels> size = web::pictureSize(folder + '/' + argv[3]);
    if (!size) {
        std::cerr << "makepage: " << folder << '/' << argv[3] << " is missing or not a PNG\n";
        return 1;
    }
    std::ofstream html(folder + "/index.html");
    web::writePage(html, thisEdition, picture, *size);
    std::ofstream css(folder + "/ostavel.css");
    web::writeStyle(css, thisEdition, *size);
    web::writeGlyphs(argv[2], thisEdition);
    if (!html || !css) {
        std::cerr << "makepage: cannot write the page into " << folder << '\n';
        return 1;
    }
}

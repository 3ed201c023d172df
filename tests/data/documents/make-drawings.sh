#!/usr/bin/env bash
# Makes libreoffice-drawings.rtf and abiword-drawings.rtf here, once (see
# README.md): a page with two drawn shapes, an EMF and a WMF picture, a
# paragraph kept with the next and a page break, written by LibreOffice from
# a flat ODF text of ours, and that file again as AbiWord writes it.  The
# pictures are mark.svg, made EMF and WMF by LibreOffice Draw.
#   needs: apt-get install --no-install-recommends libreoffice-writer-nogui libreoffice-draw-nogui abiword
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$here/mark.svg" "$work/"
(cd "$work" && soffice --headless --convert-to emf mark.svg && soffice --headless --convert-to wmf mark.svg) >/dev/null
emf=$(base64 -w0 "$work/mark.emf")
wmf=$(base64 -w0 "$work/mark.wmf")

cat >"$work/drawings.fodt" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="PageBreak" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/></style:style>
  <style:style style:name="Keep" style:family="paragraph"><style:paragraph-properties fo:keep-together="always" fo:keep-with-next="always" fo:widows="2" fo:orphans="2"/></style:style>
  <style:style style:name="Shape" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#ffd700" svg:stroke-color="#1f3f8f" svg:stroke-width="0.05cm" style:wrap="parallel"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Before the drawings.</text:p>
  <text:p text:style-name="Keep">Kept together and with the next, an ellipse beside it.<draw:custom-shape text:anchor-type="paragraph" draw:style-name="Shape" svg:x="10cm" svg:y="0cm" svg:width="3cm" svg:height="2cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ellipse"/></draw:custom-shape></text:p>
  <text:p>A rectangle with words in it:<draw:custom-shape text:anchor-type="paragraph" draw:style-name="Shape" svg:x="10cm" svg:y="0cm" svg:width="4cm" svg:height="1.5cm"><text:p>Boxed words</text:p><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"/></draw:custom-shape></text:p>
  <text:p>An EMF picture <draw:frame draw:name="emf" text:anchor-type="as-char" svg:width="3cm" svg:height="2cm"><draw:image><office:binary-data>$emf</office:binary-data></draw:image></draw:frame> and a WMF one <draw:frame draw:name="wmf" text:anchor-type="as-char" svg:width="3cm" svg:height="2cm"><draw:image><office:binary-data>$wmf</office:binary-data></draw:image></draw:frame> in the text.</text:p>
  <text:p text:style-name="PageBreak">After a page break.</text:p>
 </office:text></office:body></office:document>
EOF

soffice --headless --convert-to rtf --outdir "$work/lo" "$work/drawings.fodt" >/dev/null
cp "$work/lo/drawings.rtf" "$here/libreoffice-drawings.rtf"
abiword --to=rtf --to-name="$here/abiword-drawings.rtf" "$here/libreoffice-drawings.rtf"

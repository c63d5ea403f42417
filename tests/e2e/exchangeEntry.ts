// What the browser tests of the timeline files run inside a web view, as one script.
export { writeCsv } from "../../ui/exchange/csv";
export { readTimelineXml } from "../../ui/exchange/xmlReader";
export { writeTimelineXml } from "../../ui/exchange/xmlWriter";

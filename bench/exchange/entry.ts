// What the import benchmark times inside the page, step by step, as one script.
export { planImport } from "../../ui/exchange/importPlan";
export { readTimelineXml } from "../../ui/exchange/xmlReader";

// Writes the prerendered sign-in documents next to the built index.html:
//   node tooling/prerender/write.mjs <page build folder> <built prerender module>
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [outDir, moduleFile] = process.argv.slice(2);
if (!outDir || !moduleFile) {
  console.error('usage: write.mjs <page build folder> <built prerender module>');
  process.exit(2);
}
const prerender = await import(pathToFileURL(path.resolve(moduleFile)).href);
const index = readFileSync(path.join(outDir, 'index.html'), 'utf8');
for (const language of prerender.PRERENDERED_LANGUAGES) {
  const markup = await prerender.renderSignIn(language);
  const file = path.join(outDir, prerender.signInDocumentName(language));
  const document = prerender.signInDocument(index, language, markup);
  writeFileSync(file, document.html);
  writeFileSync(path.join(outDir, prerender.signInStylesName(language)), document.css);
  console.log(`prerendered ${path.basename(file)} (${markup.length} characters of markup)`);
}

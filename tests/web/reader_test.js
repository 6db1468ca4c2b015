// The page as a screen reader finds it: Chromium's own accessibility tree, read over DevTools while
// the page is clicked as a person clicks it, and each change of the live regions counted in the page.
// usage: node reader_test.js WEB_FOLDER OUTPUT_FOLDER
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {Launch, ServeFolder} = require('../../tools/web/chromium.js');

const [webFolder, output] = process.argv.slice(2);
fs.mkdirSync(output, {recursive: true});

// Client pixels of the keys and titles.
const Keys = {'7': [20, 40], '8': [52, 40], '×': [116, 64], '=': [84, 112], game: [148, 112], pairs: [248, 84]};

async function ClickCanvas(page, key) {
  const box = await page.locator('#quib').boundingBox();
  const width = await page.evaluate(() => document.getElementById('quib').width);
  const perPixel = box.width / width;  // at ?scale=1
  await page.mouse.move(box.x + (Keys[key][0] + 0.5) * perPixel, box.y + (Keys[key][1] + 0.5) * perPixel);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
  await page.waitForTimeout(440);
}

// The accessibility tree as Chromium gives it to screen readers.
async function Tree(client) {
  const {nodes} = await client.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const value = (field) => (field && field.value !== undefined ? String(field.value) : '');
  const property = (node, name) => value(((node.properties || []).find((p) => p.name === name) || {}).value);
  const ancestors = (node) => {
    const found = [];
    for (let at = byId.get(node.parentId); at; at = byId.get(at.parentId)) found.push(at);
    return found;
  };
  return {nodes, value, property, ancestors};
}

// The text a node holds, read as a screen reader reads it: within an ancestor of the given kind.
function TextsWithin(tree, holds) {
  return tree.nodes.filter((node) => tree.value(node.role) === 'StaticText' && tree.ancestors(node).some(holds))
    .map((node) => tree.value(node.name));
}

async function Main() {
  const served = await ServeFolder(webFolder);
  const browser = await Launch();
  let failed = 0;
  try {
    const context = await browser.newContext({viewport: {width: 800, height: 600}});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // Every change of the two live regions' texts, as the page makes it.
    await page.addInitScript(() => {
      window.quibHeard = {display: [], message: []};
      new MutationObserver((records) => {
        for (const record of records) {
          const target = record.target.nodeType === Node.TEXT_NODE ? record.target.parentNode : record.target;
          if (target.id === 'quib-display') window.quibHeard.display.push(target.textContent);
          if (target.id === 'quib-message') window.quibHeard.message.push(target.textContent);
        }
      }).observe(document, {subtree: true, childList: true, characterData: true});
    });
    await page.goto(`${served.address}?scale=1&clock=00:00:00`);
    const client = await context.newCDPSession(page);
    await client.send('Accessibility.enable');
    const check = async (name, body) => {
      try {
        await body();
        console.log(`ok: ${name}`);
      } catch (error) {
        ++failed;
        console.log(`FAILED: ${name}\n  ${error.message}`);
      }
    };

    await page.waitForFunction(() => window.quibHeard.display.length > 0, null, {timeout: 20000});
    await check('the page is named Ｑｕｉｂ, and so is the tree beside the canvas', async () => {
      const tree = await Tree(client);
      const names = tree.nodes.filter((node) => ['RootWebArea', 'region'].includes(tree.value(node.role)))
        .map((node) => `${tree.value(node.role)} ${tree.value(node.name)}`);
      assert.deepStrictEqual(names, ['RootWebArea Ｑｕｉｂ', 'region Ｑｕｉｂ']);
    });

    for (const key of ['7', '×', '8', '=']) await ClickCanvas(page, key);
    await page.waitForFunction(() => document.getElementById('quib-display').textContent === '56', null,
                               {timeout: 5000});
    await check('the display reads 56 after 7 × 8 =, in a polite live region', async () => {
      const tree = await Tree(client);
      const live = (node) => tree.property(node, 'live') === 'polite' && tree.value(node.role) !== 'status';
      assert.deepStrictEqual(TextsWithin(tree, live), ['56']);
    });
    await check('the live region changed once for each change of the display', async () => {
      assert.deepStrictEqual(await page.evaluate(() => window.quibHeard.display), ['0', '7', '8', '56']);
    });

    await check('every cap is a button with its label, and AC\'s click clears the display', async () => {
      const tree = await Tree(client);
      // The page's own controls below the canvas are buttons too, and no caps.
      const controls = ['Mute', 'Full screen'];
      const labels = TextsWithin(tree, (node) => tree.value(node.role) === 'button').filter((label) => !controls.includes(label)).sort();
      assert.deepStrictEqual(labels, [...'0123456789.=+−×÷', 'AC', 'C', 'D⇔G'].sort());
      await page.locator('#quib-buttons button', {hasText: /^AC$/}).evaluate((button) => button.click());
      await page.waitForFunction(() => document.getElementById('quib-display').textContent === '0', null,
                                 {timeout: 5000});
      // The button's press is held as a click is; the next click comes after its release, as
      // ClickCanvas leaves a gap after its own.
      await page.waitForTimeout(500);
    });
    for (const key of ['game', 'pairs']) await ClickCanvas(page, key);
    // The opening lasts about 12.3 s from the title to its prompt.
    await page.waitForFunction(() => document.getElementById('quib-message').textContent === '２枚選んで下さい',
                               null, {timeout: 30000});
    await check('the message line is a status that holds the prompt', async () => {
      const tree = await Tree(client);
      assert.deepStrictEqual(TextsWithin(tree, (node) => tree.value(node.role) === 'status'), ['２枚選んで下さい']);
    });
    await check('the message line changed once for each message of the opening', async () => {
      const heard = await page.evaluate(() => window.quibHeard.message);
      assert.deepStrictEqual(heard.filter((text) => text !== ''),
                             ['８種類のカード', 'シャフル中です', 'では始めましょう', '２枚選んで下さい']);
      assert.ok(heard.every((text, i) => i === 0 || text !== heard[i - 1]), `twice in a row: ${heard}`);
    });
    // The table's cards, each an item; the first arrow shows the cursor on the first card, which
    // takes the focus, and Space turns it to its kind.
    const Items = (tree) => TextsWithin(tree, (node) => tree.value(node.role) === 'listitem');
    await check('the table holds its 32 cards face down', async () => {
      const cards = Items(await Tree(client));
      const expected = [];
      for (let r = 1; r <= 4; ++r) {
        for (let c = 1; c <= 8; ++c) expected.push(`row ${r}, card ${c}, face down`);
      }
      assert.deepStrictEqual(cards, expected);
    });
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.piece === 'row 1, card 1',
                               null, {timeout: 5000});
    await check('the cursor\'s card is the focused element', async () => {
      const tree = await Tree(client);
      const focused = (node) => tree.value(node.role) === 'listitem' && tree.property(node, 'focused') === 'true';
      assert.deepStrictEqual(TextsWithin(tree, focused), ['row 1, card 1, face down']);
    });
    await page.keyboard.press('Space');
    await check('the picked card reads as its kind', async () => {
      await page.waitForFunction(() => !document.activeElement.textContent.endsWith('face down'), null,
                                 {timeout: 5000});
      const cards = Items(await Tree(client));
      assert.match(cards[0], /^row 1, card 1, (STAR|MOON|SUN|EARTH|PLANT|ANIMAL|HUMAN|LOVE)$/);
    });

    // Reversi in a fresh page, by keys: the board's squares with the four discs of the start.
    await page.goto(`${served.address}?scale=1&clock=00:00:00`);
    await page.waitForFunction(() => document.getElementById('quib-display') !== null, null, {timeout: 20000});
    await page.keyboard.press('g');
    await page.waitForTimeout(1500);
    await page.keyboard.press('2');
    await page.waitForFunction(() => document.querySelectorAll('#quib-pieces [role=listitem]').length === 64 &&
                               document.querySelector('[data-piece=d4]').textContent === 'd4, red', null,
                               {timeout: 10000});
    await check('the board holds its 64 squares, the start\'s discs on d4, e5, d5 and e4', async () => {
      const squares = Items(await Tree(client));
      assert.strictEqual(squares.length, 64);
      for (const square of ['d4, red', 'e5, red', 'd5, blue', 'e4, blue', 'd3, empty']) {
        assert.ok(squares.includes(square), `${square} in ${squares}`);
      }
    });
    await check('the canvas is hidden from readers, and the page reported no errors', async () => {
      assert.strictEqual(await page.evaluate(() => document.getElementById('quib').getAttribute('aria-hidden')),
                         'true');
      assert.deepStrictEqual(errors, []);
    });
    fs.writeFileSync(path.join(output, 'tree.json'), JSON.stringify((await Tree(client)).nodes, null, 1));
    await context.close();
  } finally {
    await browser.close();
    served.server.close();
  }
  if (failed > 0) {
    console.log(`${failed} failed`);
    process.exit(1);
  }
}

Main().catch((error) => {
  console.error(error);
  process.exit(1);
});

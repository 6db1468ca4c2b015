// The page as a screen reader finds it: Chromium's own accessibility tree, read over DevTools while
// the page is clicked as a person clicks it, and each change of the live regions counted in the page.
// usage: node reader_test.js WEB_FOLDER OUTPUT_FOLDER
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {Launch, ServeFolder} = require('../../tools/web/chromium.js');
const {Checks} = require('../../tools/web/checks.js');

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

// A button of the tree pressed as a screen reader presses it, then the gap a click leaves, so that
// the next press comes after the release of its own.
async function PressButton(page, label) {
  await page.locator('#quib-buttons button', {hasText: new RegExp(`^${label}$`)}).evaluate((button) => button.click());
  await page.waitForTimeout(500);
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

// The page again in the same tab, from its start: the game the last one kept is forgotten first,
// from a file of the same origin, once the last page has left and kept its last lines.
async function OpenAfresh(page, address) {
  await page.goto(new URL('LICENSE-glyphs.txt', address).href);
  await page.evaluate(() => localStorage.clear());
  await page.goto(address);
}

async function Main() {
  const served = await ServeFolder(webFolder);
  const browser = await Launch();
  const checks = new Checks();
  const check = checks.Check;
  try {
    const context = await browser.newContext({viewport: {width: 800, height: 600}});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // Every change of the two live regions' texts, as the page makes it.
    await page.addInitScript(() => {
      window.quibHeard = {display: [], message: [], announced: []};
      new MutationObserver((records) => {
        for (const record of records) {
          const target = record.target.nodeType === Node.TEXT_NODE ? record.target.parentNode : record.target;
          if (target.id === 'quib-display') window.quibHeard.display.push(target.textContent);
          if (target.id === 'quib-message') window.quibHeard.message.push(target.textContent);
          // The announcer's lines as they are added.
          if (target.id === 'quib-announce') {
            for (const added of record.addedNodes) window.quibHeard.announced.push(added.textContent);
          }
        }
      }).observe(document, {subtree: true, childList: true, characterData: true});
    });
    await page.goto(`${served.address}?scale=1&clock=00:00:00&lang=en`);
    const client = await context.newCDPSession(page);
    await client.send('Accessibility.enable');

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

    await check('every cap is a button named for what it does, and all clear\'s click clears the display', async () => {
      const tree = await Tree(client);
      // The page's own controls below the canvas are buttons too, and no caps.
      const controls = ['Mute', 'Full screen', 'Share', 'Start afresh'];
      const labels = TextsWithin(tree, (node) => tree.value(node.role) === 'button').filter((label) => !controls.includes(label)).sort();
      assert.deepStrictEqual(labels, [...'0123456789', 'point', 'equals', 'plus', 'minus', 'times', 'divide', 'all clear',
                                      'clear', 'game key'].sort());
      await page.locator('#quib-buttons button', {hasText: /^all clear$/}).evaluate((button) => button.click());
      await page.waitForFunction(() => document.getElementById('quib-display').textContent === '0', null,
                                 {timeout: 5000});
      // The button's press is held as a click is; the next click comes after its release, as
      // ClickCanvas leaves a gap after its own.
      await page.waitForTimeout(500);
    });
    for (const key of ['game', 'pairs']) await ClickCanvas(page, key);
    // The opening lasts about 12.3 s from the title to its prompt.
    await page.waitForFunction(() => document.getElementById('quib-message').textContent === 'Pick two cards',
                               null, {timeout: 30000});
    await check('the message line is a status that holds the prompt', async () => {
      const tree = await Tree(client);
      assert.deepStrictEqual(TextsWithin(tree, (node) => tree.value(node.role) === 'status'), ['Pick two cards']);
    });
    await check('the message line changed once for each message of the opening', async () => {
      const heard = await page.evaluate(() => window.quibHeard.message);
      assert.deepStrictEqual(heard.filter((text) => text !== ''),
                             ['8 kinds of cards', 'Shuffling...', 'Let\'s begin!', 'Pick two cards']);
      assert.ok(heard.every((text, i) => i === 0 || text !== heard[i - 1]), `twice in a row: ${heard}`);
    });
    // The table's cards, each a cell of a grid; the first arrow shows the cursor on the first card,
    // which takes the focus, and Space turns it to its kind.
    const Items = (tree) => TextsWithin(tree, (node) => tree.value(node.role) === 'gridcell');
    await check('the table holds its 32 cards face down, in a grid of 4 rows of 8 with their headers', async () => {
      const tree = await Tree(client);
      const cards = Items(tree);
      const expected = [];
      for (let r = 1; r <= 4; ++r) {
        for (let c = 1; c <= 8; ++c) expected.push(`row ${r}, card ${c}, face down`);
      }
      assert.deepStrictEqual(cards, expected);
      const grid = tree.nodes.find((node) => tree.value(node.role) === 'grid');
      assert.ok(grid, 'a grid');
      assert.strictEqual(tree.value(grid.name), 'table');
      assert.deepStrictEqual(TextsWithin(tree, (node) => tree.value(node.role) === 'rowheader'),
                             ['row 1', 'row 2', 'row 3', 'row 4']);
      assert.deepStrictEqual(TextsWithin(tree, (node) => tree.value(node.role) === 'columnheader'),
                             [1, 2, 3, 4, 5, 6, 7, 8].map((c) => `card ${c}`));
      const caps = await page.evaluate(() => ['7', 'D⇔G'].map((label) =>
        [...document.querySelectorAll('#quib-buttons button')].find((b) => b.dataset.label === label)
          .getAttribute('aria-disabled')));
      assert.deepStrictEqual(caps, ['true', 'true'], 'the caps do nothing while the game has the window');
    });
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.piece === 'row 1, card 1',
                               null, {timeout: 5000});
    await check('the cursor\'s card is the focused element', async () => {
      const tree = await Tree(client);
      const focused = (node) => tree.value(node.role) === 'gridcell' && tree.property(node, 'focused') === 'true';
      assert.deepStrictEqual(TextsWithin(tree, focused), ['row 1, card 1, face down']);
    });
    await page.keyboard.press('Space');
    await check('the picked card reads as its kind, and is announced so', async () => {
      await page.waitForFunction(() => !document.activeElement.textContent.endsWith('face down'), null,
                                 {timeout: 5000});
      const cards = Items(await Tree(client));
      assert.match(cards[0], /^row 1, card 1, (STAR|MOON|SUN|EARTH|PLANT|ANIMAL|HUMAN|LOVE)$/);
      await page.waitForFunction((card) => window.quibHeard.announced.includes(card), cards[0], {timeout: 5000});
    });
    await check('a card\'s own click turns it, as a reader\'s press does', async () => {
      await page.waitForTimeout(500);
      await page.locator('[data-piece="row 2, card 3"]').evaluate((cell) => cell.click());
      await page.waitForFunction(() => /(STAR|MOON|SUN|EARTH|PLANT|ANIMAL|HUMAN|LOVE)$/.test(
        document.querySelector('[data-piece="row 2, card 3"]').textContent), null, {timeout: 5000});
      await page.waitForFunction(() => window.quibHeard.announced.some((text) => text.startsWith('row 2, card 3, ')),
                                 null, {timeout: 5000});
    });
    await check('s says the pairs found', async () => {
      await page.keyboard.press('s');
      await page.waitForFunction(() => window.quibHeard.announced.includes('pairs found 0') ||
                                 window.quibHeard.announced.includes('pairs found 1'), null, {timeout: 5000});
    });

    // Reversi in a fresh page, by the tree's own buttons once g has opened the menu: the board's
    // squares with the four discs of the start.
    await OpenAfresh(page, `${served.address}?scale=1&clock=00:00:00&lang=en`);
    await page.waitForFunction(() => document.getElementById('quib-display') !== null, null, {timeout: 20000});
    await page.keyboard.press('g');
    await page.waitForFunction(() => document.querySelectorAll('#quib-buttons button').length === 22, null,
                               {timeout: 5000});
    await check('the menu\'s titles are buttons, and the cursor\'s title is the focused one', async () => {
      const tree = await Tree(client);
      const labels = TextsWithin(tree, (node) => tree.value(node.role) === 'button');
      for (const title of ['slot machine', 'reversi', 'pairs']) assert.ok(labels.includes(title), `${title} in ${labels}`);
      await page.keyboard.press('ArrowDown');
      await page.waitForFunction(() => document.activeElement && document.activeElement.textContent === 'slot machine', null,
                                 {timeout: 5000});
      const after = await Tree(client);
      const focused = (node) => after.value(node.role) === 'button' && after.property(node, 'focused') === 'true';
      assert.deepStrictEqual(TextsWithin(after, focused), ['slot machine']);
    });
    await PressButton(page, 'reversi');
    // The start's discs are laid just after the board, and told with the frame that shows them,
    // which may be the one after the board's.
    await page.waitForFunction(() => document.querySelectorAll('#quib-grid [role=gridcell]').length === 64 &&
                               ['d4, red', 'e5, red', 'd5, blue', 'e4, blue'].every((square) =>
                                 document.querySelector(`[data-piece=${square.slice(0, 2)}]`).textContent === square),
                               null, {timeout: 10000});
    await check('reversi\'s click opens the board: 64 squares, the start\'s discs on d4, e5, d5 and e4', async () => {
      const tree = await Tree(client);
      const squares = Items(tree);
      assert.strictEqual(squares.length, 64);
      for (const square of ['d4, red', 'e5, red', 'd5, blue', 'e4, blue', 'd3, empty']) {
        assert.ok(squares.includes(square), `${square} in ${squares}`);
      }
      assert.strictEqual(squares[2 * 8 + 3], 'd3, empty', 'row 3, column d');
      assert.deepStrictEqual(TextsWithin(tree, (node) => tree.value(node.role) === 'rowheader'),
                             ['1', '2', '3', '4', '5', '6', '7', '8']);
      assert.deepStrictEqual(TextsWithin(tree, (node) => tree.value(node.role) === 'columnheader'), [...'abcdefgh']);
      const labels = TextsWithin(tree, (node) => tree.value(node.role) === 'button');
      assert.ok(!labels.includes('reversi'), `the titles left with the menu: ${labels}`);
    });
    const prompt = '[ You go first ] [  I go first  ]';
    const begins = ['[ You go first ]', '[  I go first  ]'];
    await page.waitForFunction((text) => document.getElementById('quib-message').textContent === text, prompt,
                               {timeout: 5000});
    await page.waitForTimeout(500);
    await check('the flickering prompt is heard once, and who begins is a button', async () => {
      const heard = await page.evaluate(() => window.quibHeard.message);
      assert.deepStrictEqual(heard.filter((text) => text !== ''), [prompt]);
      assert.strictEqual(await page.locator('#quib-buttons button', {hasText: /^who begins$/}).count(), 1);
    });
    await PressButton(page, 'who begins');
    await page.waitForFunction(() => document.querySelectorAll('#quib-buttons button').length === 20 &&
                               document.getElementById('quib-message').textContent === 'Your turn.', null,
                               {timeout: 20000});
    await check('its click chose: the choice heard once, and pass is a button in its place', async () => {
      const heard = (await page.evaluate(() => window.quibHeard.message)).filter((text) => text !== '');
      assert.strictEqual(heard[0], prompt);
      assert.ok(begins.includes(heard[1]), `${heard}`);
      assert.strictEqual(heard.filter((text) => begins.includes(text)).length, 1, `${heard}`);
      const tree = await Tree(client);
      const labels = TextsWithin(tree, (node) => tree.value(node.role) === 'button');
      assert.ok(labels.includes('pass') && !labels.includes('who begins'), `${labels}`);
    });
    await PressButton(page, 'pass');
    await check('pass\'s click asks to pass, refused while a move is there', async () => {
      await page.waitForFunction(() => window.quibHeard.message.includes('You have a move!'), null, {timeout: 5000});
    });
    await check('every disc laid is announced once, in a polite region of its own', async () => {
      const announced = await page.evaluate(() => window.quibHeard.announced);
      assert.deepStrictEqual(announced.slice(0, 4), ['d4, red', 'e5, red', 'd5, blue', 'e4, blue']);
      const tree = await Tree(client);
      const announcer = (node) => tree.property(node, 'live') === 'polite' && tree.property(node, 'relevant') === 'additions';
      const said = TextsWithin(tree, announcer);
      assert.ok(said.length > 0 && said.every((text) => announced.includes(text)), `${said} among ${announced}`);
    });

    // The slot machine in a fresh page, played through the tree alone: SLOT, the bet, START, the
    // three STOPs; each reel's rest is announced once, as its item then reads.
    await OpenAfresh(page, `${served.address}?scale=1&clock=00:00:00&lang=en`);
    await page.waitForFunction(() => document.querySelectorAll('#quib-buttons button').length === 19, null,
                               {timeout: 20000});
    await PressButton(page, 'game key');
    await page.waitForFunction(() => document.querySelectorAll('#quib-buttons button').length === 22, null,
                               {timeout: 5000});
    await PressButton(page, 'slot machine');
    await page.waitForFunction(() => document.querySelector('[data-piece="reel 3"]') !== null, null, {timeout: 5000});
    await page.evaluate(() => window.quibHeard.announced.splice(0));
    await PressButton(page, 'bet up');
    await PressButton(page, 'START');
    // A press during the spin-up is not seen, by the mouse or the reader: the reels first come to speed.
    await page.waitForTimeout(1000);
    for (const n of [1, 2, 3]) {
      await PressButton(page, `STOP ${n}`);
      await page.waitForFunction((count) => window.quibHeard.announced.length >= count, n, {timeout: 5000})
        .catch(() => {});
    }
    await page.waitForTimeout(1000);
    await check('each reel\'s rest is announced once, as its item reads', async () => {
      const announced = await page.evaluate(() => window.quibHeard.announced);
      const reels = await page.evaluate(() => [1, 2, 3].map((n) => document.querySelector(`[data-piece="reel ${n}"]`).textContent));
      assert.ok(reels.every((reel) => !reel.endsWith('spinning')), `${reels}`);
      assert.deepStrictEqual(announced.filter((text) => text.startsWith('reel ')), reels);
    });
    await check('the slot machine\'s pay table is a line of text a row', async () => {
      const lines = await page.evaluate(() => [...document.querySelectorAll('#quib-pieces [role=listitem]')]
        .map((item) => item.textContent).filter((text) => text.includes('times the bet')));
      assert.strictEqual(lines.length, 9);
      assert.strictEqual(lines[0], 'three sevens, 100 times the bet');
    });
    await check('the canvas, which takes the keys, is in the tree by its name, and the page reported no errors', async () => {
      const tree = await Tree(client);
      const canvas = tree.nodes.filter((node) => tree.value(node.role) === 'application').map((node) => tree.value(node.name));
      assert.deepStrictEqual(canvas, ['Ｑｕｉｂ']);
      assert.deepStrictEqual(errors, []);
    });
    fs.writeFileSync(path.join(output, 'tree.json'), JSON.stringify((await Tree(client)).nodes, null, 1));
    await context.close();
  } finally {
    await browser.close();
    served.server.close();
  }
  console.log(checks.Summary());
  if (checks.failed > 0) process.exit(1);
}

Main().catch((error) => {
  console.error(error);
  process.exit(1);
});

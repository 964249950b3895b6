import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { fakeJpeg, mp4Bytes, pngBytes } from '../fixtures/mediaFiles';
import { e2eEnv } from '../support/env';
import { callApi, createEvent, openSignedIn, signIn, type Session } from '../support/eventEditing';

const shot = (name: string) => path.join(e2eEnv.artifacts, `event-media-${name}.png`);
const RUN = Date.now().toString(36);
let session: Session;

/** Policy refusals in the console: a library injecting styles, a file from an origin not allowed. */
function watchPolicy(page: Page): string[] {
  const refused: string[] = [];
  page.on('console', (message) => {
    if (/Content Security Policy|Refused to/i.test(message.text())) refused.push(message.text());
  });
  return refused;
}

async function pickFile(page: Page, trigger: () => Promise<void>, file: { name: string; mimeType: string; buffer: Buffer }) {
  const chooser = page.waitForEvent('filechooser');
  await trigger();
  await (await chooser).setFiles(file);
}

/** A JPEG drawn by the browser itself: the one encoder at hand without adding tools. */
async function jpegBytes(page: Page, width: number, height: number): Promise<Buffer> {
  const base64 = await page.evaluate(
    ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const c = canvas.getContext('2d')!;
      c.fillStyle = '#185FA5';
      c.fillRect(0, 0, w, h);
      c.fillStyle = '#F2C14E';
      c.fillRect(w / 3, 0, w / 3, h);
      return canvas.toDataURL('image/jpeg', 0.9).split(',')[1]!;
    },
    [width, height],
  );
  return Buffer.from(base64, 'base64');
}

test.describe('event description and covers in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
  });

  test('write a description with a heading, a list and an uploaded image, and read it on the detail', async ({ page }) => {
    const refused = watchPolicy(page);
    const uuid = await createEvent(session, `Described ${RUN}`);
    await openSignedIn(page, session, `/events/${uuid}/edit`);
    await page.getByRole('button', { name: /^Event description/ }).click();
    await expect(page).toHaveURL(new RegExp(`/events/${uuid}/description$`));
    await expect(page.getByRole('heading', { name: 'Description', level: 1 })).toBeVisible();

    await page.getByRole('textbox', { name: 'Text' }).fill('Doors at 7 — rock & roll <no tags>');
    await page.getByRole('button', { name: 'Add block' }).click();
    await page.getByRole('dialog', { name: 'Add block' }).getByRole('button', { name: /^Heading/ }).click();
    await page.getByRole('textbox', { name: 'Heading H2' }).fill('Lineup');
    await page.getByRole('button', { name: 'Add block' }).click();
    await page.getByRole('dialog', { name: 'Add block' }).getByRole('button', { name: /^Bulleted list/ }).click();
    await page.getByRole('textbox', { name: 'List item 1' }).fill('The Opening Band');
    await page.getByRole('button', { name: 'Add item' }).click();
    await page.getByRole('textbox', { name: 'List item 2' }).fill('Headliner');

    // A text file named like a photo is refused with a message, and nothing is added.
    await page.getByRole('button', { name: 'Add block' }).click();
    await pickFile(page, () => page.getByRole('dialog', { name: 'Add block' }).getByRole('button', { name: /^Image/ }).click(), {
      name: 'notes.jpg',
      mimeType: 'image/jpeg',
      buffer: fakeJpeg(),
    });
    await expect(page.getByText('Please select an image file').first()).toBeVisible();

    await page.getByRole('button', { name: 'Add block' }).click();
    await pickFile(page, () => page.getByRole('dialog', { name: 'Add block' }).getByRole('button', { name: /^Image/ }).click(), {
      name: 'stage.png',
      mimeType: 'image/png',
      buffer: pngBytes(320, 180, [24, 95, 165]),
    });
    const imageBlock = page.getByRole('region', { name: 'Image' });
    await expect(imageBlock.locator('img')).toHaveJSProperty('complete', true);
    await imageBlock.getByRole('textbox', { name: 'Caption (optional)' }).fill('The main stage');
    await page.screenshot({ path: shot('description-editor-1280'), fullPage: true });

    await page.getByRole('tab', { name: 'Preview' }).click();
    const preview = page.getByTestId('description-view');
    await expect(preview.getByRole('heading', { name: 'Lineup' })).toBeVisible();
    await page.screenshot({ path: shot('description-preview-1280'), fullPage: true });

    await page.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Description saved').first()).toBeVisible();

    // Stored as a block document, the typed text escaped.
    const event = await callApi<{ description: string }>(session, 'GET', `/events/${uuid}`);
    const stored = JSON.parse(event.description) as { blocks: { type: string; data: Record<string, unknown> }[] };
    expect(stored.blocks.map((b) => b.type)).toEqual(['paragraph', 'header', 'list', 'image']);
    expect(stored.blocks[0]!.data.text).toBe('Doors at 7 — rock &amp; roll &lt;no tags&gt;');

    await openSignedIn(page, session, `/events/${uuid}`);
    const description = page.getByTestId('description-view');
    await expect(description.getByText('Doors at 7 — rock & roll <no tags>')).toBeVisible();
    await expect(description.getByRole('heading', { name: 'Lineup' })).toBeVisible();
    await expect(description.getByRole('listitem')).toHaveText(['The Opening Band', 'Headliner']);
    const picture = description.getByRole('img', { name: 'The main stage' });
    await expect(picture).toBeVisible();
    await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(320);
    await description.scrollIntoViewIfNeeded();
    await page.screenshot({ path: shot('description-detail-1280'), fullPage: true });
    expect(refused).toEqual([]);
  });

  test('upload a cover and two videos, reorder them and delete one', async ({ page }) => {
    const refused = watchPolicy(page);
    const uuid = await createEvent(session, `Covered ${RUN}`);
    await openSignedIn(page, session, `/events/${uuid}/edit`);
    await page.getByRole('button', { name: /^Covers/ }).click();
    await expect(page).toHaveURL(new RegExp(`/events/${uuid}/cover$`));
    await expect(page.getByText('No covers yet')).toBeVisible();
    const upload = page.getByRole('button', { name: 'Upload photo or video' });

    // A photo: cropped to 9:16 first.
    const landscape = await jpegBytes(page, 1200, 800);
    await pickFile(page, () => upload.click(), { name: 'hall.jpg', mimeType: 'image/jpeg', buffer: landscape });
    const cropper = page.getByRole('dialog', { name: 'Crop to 9:16' });
    await expect(cropper).toBeVisible();
    const frame = cropper.getByTestId('crop-frame');
    await expect(frame.locator('img')).toHaveCSS('opacity', '1');
    const box = (await frame.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 60, box.y + box.height / 2, { steps: 4 });
    await page.mouse.up();
    await frame.focus();
    await page.keyboard.press('+');
    await page.screenshot({ path: shot('crop-1280') });
    await cropper.getByRole('button', { name: 'Crop and upload' }).click();
    await expect(page.getByText('File uploaded').first()).toBeVisible();

    // Refusals say why, and leave nothing behind.
    await pickFile(page, () => upload.click(), { name: 'notes.jpg', mimeType: 'image/jpeg', buffer: fakeJpeg() });
    const refusal = page.getByRole('alertdialog', { name: 'Failed to upload file' });
    await expect(refusal).toContainText('This file type is not supported');
    await refusal.getByRole('button', { name: 'OK' }).click();
    await pickFile(page, () => upload.click(), { name: 'long.mp4', mimeType: 'video/mp4', buffer: mp4Bytes(45) });
    await expect(refusal).toContainText('Videos can be at most 30 seconds long.');
    await page.screenshot({ path: shot('refusal-1280') });
    await refusal.getByRole('button', { name: 'OK' }).click();

    for (const name of ['first.mp4', 'second.mp4']) {
      await pickFile(page, () => upload.click(), { name, mimeType: 'video/mp4', buffer: mp4Bytes(10) });
      await expect(page.getByTestId('upload-progress')).toBeHidden();
      await expect(page.getByText('File uploaded').first()).toBeVisible();
    }
    const rows = page.getByTestId('cover-row');
    await expect(rows).toHaveCount(3);
    await expect(rows.nth(0)).toHaveAttribute('data-kind', 'image');
    await expect(rows.nth(0).getByText('image/jpeg')).toBeVisible();
    const before = await callApi<{ id: number }[]>(session, 'GET', `/events/${uuid}/card-videos`);
    await page.screenshot({ path: shot('covers-1280'), fullPage: true });

    // The photo moves down below the first film.
    await page.getByRole('button', { name: 'Move down: Cover 1' }).click();
    await expect(rows.nth(1)).toHaveAttribute('data-kind', 'image');
    const moved = await callApi<{ id: number }[]>(session, 'GET', `/events/${uuid}/card-videos`);
    expect(moved.map((m) => m.id)).toEqual([before[1]!.id, before[0]!.id, before[2]!.id]);

    // A film opens full screen.
    await page.getByRole('button', { name: 'Open preview: Cover 1' }).click();
    const preview = page.getByRole('dialog', { name: 'Open preview' });
    await expect(preview.locator('video')).toHaveAttribute('src', /\/media\/events\/.+\.mp4$/);
    await page.keyboard.press('Escape');
    await expect(preview).toBeHidden();

    // Delete the last film.
    await page.getByRole('button', { name: 'Delete cover: Cover 3' }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Delete cover?' });
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await expect(page.getByText('File deleted').first()).toBeVisible();
    await expect(rows).toHaveCount(2);
    const left = await callApi<{ id: number; url: string }[]>(session, 'GET', `/events/${uuid}/card-videos`);
    expect(left.map((m) => m.id)).toEqual([before[1]!.id, before[0]!.id]);
    await page.screenshot({ path: shot('covers-after-1280'), fullPage: true });

    // The detail's hero is the photo: 9:16 as cropped.
    await openSignedIn(page, session, `/events/${uuid}`);
    const hero = page.locator(`img[src="${left[1]!.url}"]`);
    await expect(hero).toBeVisible();
    await expect.poll(() => hero.evaluate((img: HTMLImageElement) => img.naturalHeight)).toBeGreaterThan(0);
    const size = await hero.evaluate((img: HTMLImageElement) => [img.naturalWidth, img.naturalHeight]);
    expect(size[0]! / size[1]!).toBeCloseTo(9 / 16, 2);
    await page.screenshot({ path: shot('detail-hero-1280') });
    expect(refused).toEqual([]);
  });
});

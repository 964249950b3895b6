import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { delay, http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../tooling/renderApp';
import { signedInScreenTests } from '../../tooling/signedInTests';

const { server, api } = signedInScreenTests();

const MP4 = new Uint8Array([0, 0, 0, 0x18, ...[...'ftypisom'].map((c) => c.charCodeAt(0)), 0, 0, 0, 0]);
const film = () => new File([MP4], 'clip.mp4', { type: 'video/mp4' });
const ITEMS = [
  { id: 1, url: 'http://127.0.0.1/a.jpg', mime_type: 'image/jpeg', sort_order: 0 },
  { id: 2, url: 'http://127.0.0.1/b.mp4', mime_type: 'video/mp4', sort_order: 1 },
];

/** The covers list and the upload, counting what reaches the service. */
function service(upload: () => Response | Promise<Response>, items: object[] = []) {
  const posts: number[] = [];
  server.use(
    http.get(api('/events/ev1/card-videos'), () => HttpResponse.json({ success: true, data: items })),
    http.post(api('/events/ev1/card-videos'), async () => {
      posts.push(1);
      return upload();
    }),
  );
  return posts;
}

async function pick(file: File) {
  await renderApp('/events/ev1/cover');
  await screen.findByText('Event covers', {}, { timeout: 5000 });
  fireEvent.change(screen.getByTestId('cover-input'), { target: { files: [file] } });
}

describe('covers upload failures', { timeout: 20_000 }, () => {
  it.each([
    ['a 413 with the service words', () => HttpResponse.json({ success: false, message: 'Too big', errors: { media: ['Videos must not be larger than 100 MB.'] } }, { status: 413 }), 'Videos must not be larger than 100 MB.'],
    ['a bare 413', () => new HttpResponse('too large', { status: 413 }), 'The file is too large: photos up to 10 MB, videos up to 100 MB.'],
    ['a 2xx refusal', () => HttpResponse.json({ success: false, message: 'Storage is full' }), 'Storage is full'],
    ['no answer', () => HttpResponse.error(), 'The upload was interrupted. Check your connection and try again.'],
  ])('%s is an alert that says why', async (_case, answer, text) => {
    const posts = service(answer);
    await pick(film());
    const alert = await screen.findByRole('alertdialog', { name: 'Failed to upload file' }, { timeout: 5000 });
    expect(within(alert).getByText(text)).toBeInTheDocument();
    expect(posts).toHaveLength(1);
  });

  it('a text file renamed .jpg is refused before anything is sent', async () => {
    const posts = service(() => HttpResponse.json({ success: true, data: {} }));
    await pick(new File(['just some text'], 'photo.jpg', { type: 'image/jpeg' }));
    const alert = await screen.findByRole('alertdialog', { name: 'Failed to upload file' }, { timeout: 5000 });
    expect(within(alert).getByText(/This file type is not supported/)).toBeInTheDocument();
    expect(posts).toHaveLength(0);
  });

  it('a photo over 10 MB is refused before anything is sent', async () => {
    const posts = service(() => HttpResponse.json({ success: true, data: {} }));
    const big = new File([new Uint8Array([0xff, 0xd8, 0xff, 0xe0]), new Uint8Array(10 * 1024 * 1024)], 'big.jpg', { type: 'image/jpeg' });
    await pick(big);
    expect(await screen.findByText('The file is too large: photos up to 10 MB, videos up to 100 MB.', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(posts).toHaveLength(0);
  });

  it('while an upload runs, every control is disabled and Cancel stops it without an alert', async () => {
    service(async () => {
      await delay('infinite');
      return HttpResponse.json({});
    }, ITEMS);
    await pick(film());
    const progress = await screen.findByTestId('upload-progress', {}, { timeout: 5000 });
    expect(screen.getByRole('button', { name: 'Upload photo or video' })).toBeDisabled();
    for (const name of [/^Move down: Cover 1/, /^Move up: Cover 2/, /^Delete cover: Cover 1/]) expect(screen.getByRole('button', { name })).toBeDisabled();
    fireEvent.click(within(progress).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByTestId('upload-progress')).toBeNull());
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'Upload photo or video' })).toBeEnabled();
  });
});

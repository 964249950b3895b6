import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { AxiosError } from 'axios';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { i18n } from '../i18n';
import { toast } from '../toast';
import { ApiResponseError } from '../api';
import { EditorJsEditor } from './EditorJsEditor';
import type { EditorJsData } from './editorJsData';

beforeAll(async () => {
  await i18n.changeLanguage('en');
});

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0]);
const png = (name = 'stage.png') => new File([PNG], name, { type: 'image/png' });

function editor(uploadImage: (file: File) => Promise<string>) {
  const changes: EditorJsData[] = [];
  render(<EditorJsEditor value={undefined} onChange={(d) => changes.push(d)} uploadImage={(file) => uploadImage(file)} />);
  const pick = async (file: File) => {
    fireEvent.click(screen.getByRole('button', { name: 'Add block' }));
    fireEvent.click(await screen.findByRole('button', { name: /Image/ }));
    fireEvent.change(screen.getByTestId('block-image-input'), { target: { files: [file] } });
  };
  return { changes, pick };
}

describe('image blocks', () => {
  it('an uploaded picture is appended as an image block with the answered address', async () => {
    const sent: File[] = [];
    const { changes, pick } = editor(async (file) => {
      sent.push(file);
      return 'http://127.0.0.1/x.png';
    });
    await pick(png());
    await waitFor(() => expect(changes.at(-1)?.blocks.at(-1)).toMatchObject({ type: 'image', data: { file: { url: 'http://127.0.0.1/x.png' } } }));
    expect(sent.map((f) => f.name)).toEqual(['stage.png']);
  });

  it.each([
    ['a picture over 10 MB', new File([PNG, new Uint8Array(10 * 1024 * 1024)], 'big.png', { type: 'image/png' }), 'File size must not exceed 10 MB'],
    ['a text file renamed .jpg', new File(['hello'], 'notes.jpg', { type: 'image/jpeg' }), 'Please select an image file'],
    ['a file that says it is a film', new File([PNG], 'clip.mp4', { type: 'video/mp4' }), 'Please select an image file'],
  ])('%s is refused before it is sent', async (_case, file, text) => {
    const show = vi.spyOn(toast, 'show');
    const upload = vi.fn(async () => 'http://127.0.0.1/x.png');
    const { changes, pick } = editor(upload);
    await pick(file);
    await waitFor(() => expect(show).toHaveBeenCalledWith({ type: 'error', text1: text }));
    expect(upload).not.toHaveBeenCalled();
    expect(changes).toEqual([]);
  });

  it.each([
    ['no answer', new AxiosError('Network Error', 'ERR_NETWORK'), 'No connection: the image was not uploaded. Check your connection and try again.'],
    ['a 2xx refusal', new ApiResponseError('Image too large'), 'Image too large'],
    ['no address in the answer', new Error('Upload failed'), 'Failed to upload image'],
  ])('a failed upload says why and leaves the document as it was: %s', async (_case, failure, text) => {
    const show = vi.spyOn(toast, 'show');
    const { changes, pick } = editor(() => Promise.reject(failure));
    await pick(png());
    await waitFor(() => expect(show).toHaveBeenCalledWith({ type: 'error', text1: text }));
    expect(changes).toEqual([]);
  });
});

import { useForm } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../components';
import { env } from '../../env';
import { BrandMark } from '../../layout/BrandMark';
import { PAINT_MARKS } from '../../paintMarks';
import { useLoginMutation } from '../authMutations';
import { usePrerenderedTakeOver } from '../prerendered';
import { isAppleSignInEnabled } from '../providers';
import { useAppleAuth, useGoogleAuth } from '../providers/useProviderAuth';
import { validateLogin, type LoginValues } from '../signInRules';
import { AppleLogo, GoogleLogo, OrDivider, ProviderButton, rulesResolver, showServiceErrors, TextLink, useFieldErrorText } from './parts';

const resolver = rulesResolver<LoginValues>(validateLogin);

export function LoginScreen() {
  const { t } = useTranslation();
  const errorText = useFieldErrorText();
  const { register, handleSubmit, setError, setValue, formState } = useForm<LoginValues>({
    mode: 'onTouched',
    defaultValues: { email: '', password: '' },
    resolver,
  });
  const login = useLoginMutation((text, fields) => showServiceErrors(setError, ['email', 'password'], 'password', text, fields));
  const google = useGoogleAuth();
  const apple = useAppleAuth();
  usePrerenderedTakeOver();

  const submit = handleSubmit((v) => login.mutate({ email: v.email.trim(), password: v.password }));

  return (
    <div className="flex flex-col gap-6">
      <div className="flex flex-col items-start gap-4">
        <BrandMark size={56} withWordmark={false} />
        <div className="flex flex-col gap-2">
          <h1 className="text-[28px] font-bold leading-tight text-ink" elementtiming={PAINT_MARKS.signIn}>{t('auth.login.title')}</h1>
          <p className="text-base text-ink-secondary">{t('auth.login.subtitle')}</p>
        </div>
      </div>

      <div className="flex flex-col gap-3">
        {isAppleSignInEnabled() && (
          <ProviderButton label={t('auth.login.continueWithApple')} logo={<AppleLogo />} busy={apple.isPending} onPress={() => void apple.signIn()} />
        )}
        <ProviderButton label={t('auth.login.continueWithGoogle')} logo={<GoogleLogo />} busy={google.isPending} onPress={() => void google.signIn()} />
      </div>

      <OrDivider />

      <form noValidate onSubmit={(e) => void submit(e)} className="flex flex-col gap-4">
        <Input
          {...register('email')}
          icon="mail"
          type="email"
          inputMode="email"
          autoComplete="username"
          autoCapitalize="none"
          autoCorrect="off"
          spellCheck={false}
          placeholder={t('auth.login.emailPlaceholder')}
          aria-label={t('auth.register.emailLabel')}
          error={errorText(formState.errors.email)}
        />
        <Input
          {...register('password')}
          icon="lock"
          type="password"
          togglePassword
          autoComplete="current-password"
          placeholder={t('auth.login.passwordPlaceholder')}
          aria-label={t('auth.login.passwordPlaceholder')}
          error={errorText(formState.errors.password)}
        />
        <div className="flex justify-end text-sm">
          <TextLink to="/forgot-password">{t('auth.login.forgotPassword')}</TextLink>
        </div>
        <Button type="submit" label={t('auth.login.submit')} loading={login.isPending} />
      </form>

      {env.demoSignIn && (
        <DemoAccountHint
          account={env.demoSignIn}
          onUse={(account) => {
            setValue('email', account.email, { shouldValidate: true });
            setValue('password', account.password, { shouldValidate: true });
          }}
        />
      )}

      <p className="text-center text-sm text-ink-secondary">
        {t('auth.login.noAccount')} <TextLink to="/register">{t('auth.login.createAccount')}</TextLink>
      </p>
    </div>
  );
}

interface DemoAccount {
  email: string;
  password: string;
}

/** The sandbox's demo sign-in, which dev builds show so a first run needs no searching. */
export function DemoAccountHint({ account, onUse }: { account: DemoAccount; onUse: (account: DemoAccount) => void }) {
  const { t } = useTranslation();
  return (
    <div className="flex flex-wrap items-center justify-between gap-2 rounded-xl border border-dashed border-line px-4 py-3 text-sm text-ink-secondary">
      <span className="select-text">{t('auth.login.demoAccount', { email: account.email, password: account.password })}</span>
      <button type="button" className="font-semibold text-primary hover:underline focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary" onClick={() => onUse(account)}>
        {t('auth.login.demoFill')}
      </button>
    </div>
  );
}

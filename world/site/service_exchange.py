"""The web service's side of the program's encrypted exchange.

The page sends what the program's Encrypt gave it: "q" (its data under a
fresh AES-128-CBC key, Base64), "skey" (the key bundle sealed with the bridge
key's public half), "sign" (MD5 over signdata + skey + q + the salt, in the
program's ANSI code page) and "signdata". The service checks the signature,
opens "skey" with the private key, decrypts "q", and answers with data of its
own for the program's Decrypt: a new key bundle formatted as PKCS#1 type-1
blocks with the private key ("skey") and the data under that key ("q").
"""
import base64
import binascii
import hashlib
import json
import os

from cryptography.hazmat.primitives import padding, serialization
from cryptography.hazmat.primitives.asymmetric import padding as rsa_padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

SALT = "5d8a2e9f0b4c7a1e3f6d9b2c8e0a4f71"
SEPARATOR = "|&|"
MAX_SKEY_CHARS = 16 * 1024


class Service:
    def __init__(self, private_key_path, codepages):
        with open(private_key_path, "rb") as pem:
            self.key = serialization.load_pem_private_key(pem.read(), password=None)
        self.codepages = codepages
        numbers = self.key.private_numbers()
        self.n = numbers.public_numbers.n
        self.d = numbers.d
        self.k = (self.n.bit_length() + 7) // 8

    def sign_codepage(self, signdata, skey, q, sign):
        """The first code page under which the signature checks, or None."""
        for codepage in self.codepages:
            text = signdata.encode(f"cp{codepage}", errors="replace")
            digest = hashlib.md5(text + (skey + q + SALT).encode("ascii", errors="replace"))
            if digest.hexdigest().upper() == sign:
                return codepage
        return None

    def open_sealed(self, skey):
        if not skey or len(skey) > MAX_SKEY_CHARS:
            return None
        bundle = b""
        for piece in skey.split(SEPARATOR):
            try:
                block = base64.b64decode(piece, validate=True)
                bundle += self.key.decrypt(block, rsa_padding.PKCS1v15())
            except (ValueError, binascii.Error):
                return None
        return bundle

    def seal_for_program(self, data):
        """Type-1 blocks (00 01 FF.. 00 data) raised to the private exponent."""
        chunk = self.k - 11
        pieces = []
        for offset in range(0, len(data), chunk):
            part = data[offset:offset + chunk]
            block = b"\x00\x01" + b"\xff" * (self.k - 3 - len(part)) + b"\x00" + part
            sealed = pow(int.from_bytes(block, "big"), self.d, self.n).to_bytes(self.k, "big")
            pieces.append(base64.b64encode(sealed).decode("ascii"))
        return SEPARATOR.join(pieces)

    @staticmethod
    def aes(key, iv, data, encrypt):
        cipher = Cipher(algorithms.AES(key), modes.CBC(iv))
        if encrypt:
            padder = padding.PKCS7(128).padder()
            block = padder.update(data) + padder.finalize()
            worker = cipher.encryptor()
            return worker.update(block) + worker.finalize()
        worker = cipher.decryptor()
        block = worker.update(data) + worker.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return unpadder.update(block) + unpadder.finalize()

    def exchange(self, request):
        """The answer to one request, as a dict for JSON."""
        q = str(request.get("q", ""))
        skey = str(request.get("skey", ""))
        sign = str(request.get("sign", ""))
        signdata = str(request.get("signdata", ""))
        answer = {"sign_ok": False, "sign_codepage": None, "skey_ok": False, "plaintext": None}
        answer["sign_codepage"] = self.sign_codepage(signdata, skey, q, sign)
        answer["sign_ok"] = answer["sign_codepage"] is not None

        bundle = self.open_sealed(skey)
        received = None
        if bundle is not None:
            try:
                fields = json.loads(bundle.decode("ascii"))
                key = base64.b64decode(fields["key"], validate=True)
                iv = base64.b64decode(fields["iv"], validate=True)
                answer["skey_ok"] = len(key) == 16 and len(iv) == 16
                answer["bundle"] = bundle.decode("ascii")
                if answer["skey_ok"]:
                    data = base64.b64decode(q, validate=True) if q else b""
                    received = self.aes(key, iv, data, False) if data else b""
            except (ValueError, KeyError, TypeError, binascii.Error, UnicodeDecodeError):
                received = None
        if received is not None:
            answer["plaintext"] = base64.b64encode(received).decode("ascii")

        # The service's own data for the program: the bytes it received, each
        # turned by 0x5A, under a key of its own.
        reply = bytes(b ^ 0x5A for b in (received or b""))
        key, iv = os.urandom(16), os.urandom(16)
        bundle_text = json.dumps({"key": base64.b64encode(key).decode("ascii"),
                                  "iv": base64.b64encode(iv).decode("ascii")})
        answer["answer"] = base64.b64encode(reply).decode("ascii")
        answer["reply_skey"] = self.seal_for_program(bundle_text.encode("ascii"))
        answer["reply_q"] = base64.b64encode(self.aes(key, iv, reply, True)).decode("ascii")
        return answer

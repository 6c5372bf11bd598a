// mant_bd status / upgrade.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/actualizar_estructura.h"
#include "schema/estructura/ficheros_carpeta.h"
#include "schema/estructura/perfil_administracion.h"
#include "tools/mant_bd/mant_bd.h"

namespace mant_bd {

namespace est = schema::estructura;

namespace {

// Implements two commands over one parser: Leer turns the arguments into a TOpciones, and Perfil()
// then picks the structure profile whose catalogue or routines apply. ComandoStatus reads the
// stored version of each catalogue table and prints it beside its target. ComandoUpgrade fills a
// context with the folder, the profile and output callbacks, hands it to ActualizarEstructuraBd
// and turns the result into lines and an exit code.
struct TOpciones {
  std::string carpeta;
  bool local = false;
  bool admin = false;  // the administration program's profile
  int abortar_tras = 0;
  const est::TPerfilEstructura& Perfil() const {
    // With both flags given, --local wins over --admin; neither gives the main profile.
    return local ? est::PerfilLocal() : admin ? est::PerfilAdministracion() : est::PerfilPrincipal();
  }
};

bool Leer(const Args& args, bool con_aborto, TOpciones& opciones, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--local") {
      opciones.local = true;
    } else if (a == "--admin") {
      opciones.admin = true;
    } else if (con_aborto && a == "--abort-after-stamps" && i + 1 < args.size()) {
      const std::string& texto = args[++i];
      const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), opciones.abortar_tras);
      // The whole text must be consumed: "3x" parses as 3 but leaves fin before the end, and "0"
      // parses cleanly but falls below 1, so both are refused.
      if (ec != std::errc() || fin != texto.data() + texto.size() || opciones.abortar_tras < 1) {
        error = "--abort-after-stamps wants a number above 0";
        return false;
      }
    } else if (a.rfind("--", 0) == 0 || !opciones.carpeta.empty()) {
      // Also reached by a second folder, by --abort-after-stamps as the last argument, and by that
      // option under status, which passes con_aborto false.
      error = "bad argument " + a;
      return false;
    } else {
      opciones.carpeta = a;
    }
  }
  if (opciones.carpeta.empty()) error = "a folder is needed";
  return !opciones.carpeta.empty();
}

}  // namespace

int ComandoStatus(const Args& args) {
  TOpciones opciones;
  std::string error;
  if (!Leer(args, false, opciones, error)) return Uso(error);
  const est::TPerfilEstructura& perfil = opciones.Perfil();
  int desfasadas = 0;
  bool ilegibles = false;
  std::string posterior;  // what to do, for the first table above its target
  engine::TEngineTable tabla;
  for (const schema::TCatalogueEntry& entrada : *perfil.catalogo) {
    const auto fichero = est::BuscarFichero(opciones.carpeta, entrada.TableName() + ".DAT");
    if (!fichero) {
      // A missing table gets its own line but counts neither as outdated nor as a failure.
      std::printf("%s missing %d\n", entrada.TableName().c_str(), entrada.target_version);
      continue;
    }
    try {
      tabla.SetTableName(*fichero);
      const int version = tabla.GetUserMajorVersion();
      const bool al_dia = version == entrada.target_version;
      // Any difference counts, so a table at 6 with target 5 prints "newer" and still adds one to
      // the "outdated" total.
      if (!al_dia) ++desfasadas;
      if (version > entrada.target_version && posterior.empty()) {
        posterior = est::MensajeEstructuraPosterior({&entrada, version});
      }
      std::printf("%s %d %d %s\n", entrada.TableName().c_str(), version, entrada.target_version,
                  al_dia ? "current" : version > entrada.target_version ? "newer" : "outdated");
    } catch (const std::exception& e) {
      // One unreadable table does not stop the listing; it only turns the final exit code into
      // kFallo.
      ilegibles = true;
      std::printf("%s unreadable %d: %s\n", entrada.TableName().c_str(), entrada.target_version, e.what());
    }
  }
  std::printf("outdated %d\n", desfasadas);
  if (!posterior.empty()) std::printf("%s\n", posterior.c_str());
  // Outdated, newer or missing tables leave the exit code at kOk; callers must read the printed
  // lines to detect them.
  return ilegibles ? kFallo : kOk;
}

int ComandoUpgrade(const Args& args) {
  TOpciones opciones;
  std::string error;
  if (!Leer(args, true, opciones, error)) return Uso(error);
  est::TContextoEstructura contexto;
  contexto.carpeta = opciones.carpeta;
  contexto.perfil = &opciones.Perfil();
  contexto.observador.avance = [](int, const est::TInformeRutina& informe) {
    std::printf("%s %d %d %s\n", informe.tabla.c_str(), informe.desde, informe.hasta, informe.ok ? "ok" : "failed");
    std::fflush(stdout);
  };
  contexto.registro = [](const std::string& linea) { std::fprintf(stderr, "%s\n", linea.c_str()); };
  contexto.mostrar_mensaje_error = [](const std::string& titulo, const std::string& texto) {
    std::fprintf(stderr, "%s: %s\n", titulo.c_str(), texto.c_str());
  };
  // At 0, the default, the hook stays unset and the run goes to its end.
  if (opciones.abortar_tras > 0) {
    contexto.tras_sello = [limite = opciones.abortar_tras](int sellos) {
      if (sellos >= limite) {
        // _exit skips stdio flushing and destructors, so buffered lines must be pushed out first.
        // Its status 3 differs from kOk, kFallo and kUso.
        std::fflush(stdout);
        ::_exit(3);
      }
    };
  }
  const est::TResultadoEstructura resultado = est::ActualizarEstructuraBd(contexto);
  if (resultado.restaurada_al_inicio) std::printf("restored an interrupted run's copy\n");
  if (!resultado.Ok()) {
    std::fprintf(stderr, "mant_bd: upgrade failed: %s\n", resultado.error.c_str());
    for (const std::string& tabla : resultado.tablas_fallidas) std::printf("failed %s\n", tabla.c_str());
    if (resultado.restaurada) std::printf("restored\n");
    if (!resultado.copia_conservada.empty()) std::printf("copy kept %s\n", resultado.copia_conservada.c_str());
    return kFallo;
  }
  std::printf(resultado.hubo_cambios ? "upgraded\n" : "nothing to do\n");
  return kOk;
}

}  // namespace mant_bd

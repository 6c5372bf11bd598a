/*
 * Brings the tables of a data folder to the structure versions its profile asks for, or puts the
 * folder back as it was. ActualizarEstructuraBd normalises the path and hands the context to a
 * one-shot TEjecucion, which recovers from an interrupted run, inspects, copies, changes, and then
 * either restores or drops the copy. Failures of single tables are gathered while the routines go
 * on; the error text in the result is what finally decides between keeping and restoring. The
 * safety copy must be complete before the first change to a table, and recovery must come before
 * inspection, or a half-changed folder would be judged as if it were whole.
 */
#include "schema/estructura/actualizar_estructura.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/copia_carpeta.h"
#include "schema/estructura/ficheros_carpeta.h"
#include "schema/estructura/interprete.h"
#include "schema/estructura/pasadas.h"
#include "schema/estructura/rutinas.h"

namespace schema::estructura {

// The static object outlives its callers, which matters because a context keeps only a pointer to
// it. The two closing flags turn on the HistoEpi rename and the deletion of Equipos; PerfilLocal
// turns both off.
const TPerfilEstructura& PerfilPrincipal() {
  static const TPerfilEstructura perfil{"principal", &FleetCatalogue(), &RutinaPrincipal, true, true};
  return perfil;
}

const TPerfilEstructura& PerfilLocal() {
  static const TPerfilEstructura perfil{"local", &LocalCatalogue(), &RutinaLocal, false, false};
  return perfil;
}

namespace {

// Gives an exception that is not a std::exception a text as well; the run's success is judged by
// an empty error, so such a failure must not arrive without words.
std::string TextoDe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "error desconocido";
}

// A table that is there but cannot be read; names the table.
class ETablaIlegible : public std::runtime_error {
 public:
  // The base class is built first, so the message reads `tabla` before it is moved into the
  // member.
  ETablaIlegible(std::string tabla, const std::string& motivo)
      : std::runtime_error("no se puede leer la tabla " + tabla + ": " + motivo), tabla_(std::move(tabla)) {}
  const std::string& Tabla() const { return tabla_; }

 private:
  std::string tabla_;
};

// The state of a single run. The context is held by reference, so findings reach the caller
// through it, while the result, the copy's path and the stamp count start afresh with each object.
class TEjecucion {
 public:
  explicit TEjecucion(TContextoEstructura& ctx) : ctx_(ctx) {}

  TResultadoEstructura Ejecutar();

 private:
  void Registrar(const std::string& linea) {
    if (ctx_.registro) ctx_.registro(linea);
  }
  // Keeps the first error, normally the cause, and logs later ones without replacing it. Setting
  // the error is also what makes Ok() false and so leads to a restore after the changes.
  void Fallar(const std::string& error) {
    if (resultado_.error.empty()) resultado_.error = error;
    Registrar("Estructura " + ctx_.perfil->nombre + " de " + ctx_.carpeta + ": " + error);
  }
  void AvisarError() {
    if (ctx_.mostrar_error && ctx_.mostrar_mensaje_error) ctx_.mostrar_mensaje_error("Error", kMensajeErrorEstructura);
  }
  bool RecuperarCopiaAnterior();
  bool Inspeccionar(bool& hay_trabajo);
  void Cambiar();
  void Restaurar();

  TContextoEstructura& ctx_;
  TResultadoEstructura resultado_;
  std::string copia_;
  // Counts stamps over the whole run, not per table.
  int sellos_ = 0;
};

// Leaves the folder in a state that can be inspected, or returns false to stop the run. After a
// successful restore the run carries on and does the upgrade again from the start.
bool TEjecucion::RecuperarCopiaAnterior() {
  switch (EstadoCopia(copia_)) {
    case TEstadoCopia::Ninguna:
      return true;
    case TEstadoCopia::Incompleta:
      // Killed while copying: nothing was changed yet.
      try {
        BorrarCopiaSeguridad(copia_);
      } catch (const std::exception& e) {
        Fallar(e.what());
        return false;
      }
      return true;
    case TEstadoCopia::Completa:
      break;
  }
  try {
    RestaurarCopiaSeguridad(copia_, ctx_.carpeta);
  } catch (const std::exception& e) {
    // The copy may now be the only whole version of the data, so it is not deleted and its path
    // goes into the result and the error.
    resultado_.copia_conservada = copia_;
    Fallar(std::string("no se pudo restaurar la copia de una ejecución interrumpida: ") + e.what() +
           "; la copia se conserva en " + copia_);
    return false;
  }
  resultado_.restaurada_al_inicio = true;
  Registrar("Estructura " + ctx_.perfil->nombre + ": restaurada la copia de una ejecución interrumpida en " +
            ctx_.carpeta);
  try {
    BorrarCopiaSeguridad(copia_);
  } catch (const std::exception& e) {
    Fallar(e.what());
    return false;
  }
  return true;
}

// Sets `hay_trabajo` only when it returns true. False means that the error is already recorded and
// that the caller must stop before copying anything.
bool TEjecucion::Inspeccionar(bool& hay_trabajo) {
  try {
    const bool pasadas = PasadasCambian(ctx_.carpeta, ctx_.sesion, ctx_.perfil->renombrar_histo_epi);
    const std::vector<TTablaDesfasada> desfasadas = ContarTablasDesfasadas(ctx_.carpeta, *ctx_.perfil, ctx_.sesion);
    // A table a newer program upgraded: this one must not touch the folder.
    for (const TTablaDesfasada& d : desfasadas) {
      // One such table is enough to refuse the whole folder: with 7 stored and a target of 5,
      // nothing is changed, even if other tables are behind.
      if (d.version > d.entrada->target_version) {
        resultado_.posterior = true;
        Fallar(MensajeEstructuraPosterior(d));
        return false;
      }
    }
    hay_trabajo = pasadas || !desfasadas.empty();
    return true;
  } catch (const ETablaIlegible& e) {
    resultado_.tablas_fallidas.push_back(e.Tabla());
    Fallar(e.what());
  } catch (const std::exception& e) {
    Fallar(e.what());
  }
  return false;
}

void TEjecucion::Cambiar() {
  const TPerfilEstructura& perfil = *ctx_.perfil;
  if (perfil.renombrar_histo_epi && AplicaRenombrarHistoEpi(ctx_.carpeta)) RenombrarHistoEpi(ctx_.carpeta, ctx_.sesion);
  ActualizarFormatoTablas(ctx_.carpeta, ctx_.sesion);
  RestablecerLenguajeTablas(ctx_.carpeta, ctx_.sesion);

  // Counted again because the passes have run since the inspection. When they were the only work
  // the list is empty, and neither `inicio` nor `avance` is called.
  std::vector<TTablaDesfasada> desfasadas = ContarTablasDesfasadas(ctx_.carpeta, perfil, ctx_.sesion);
  if (desfasadas.empty()) return;
  if (perfil.borrar_equipos) BorrarTablaEquipos(ctx_.carpeta);
  // Tables with equal run positions stay in catalogue order.
  std::stable_sort(desfasadas.begin(), desfasadas.end(), [](const TTablaDesfasada& a, const TTablaDesfasada& b) {
    return a.entrada->run_position < b.entrada->run_position;
  });
  if (ctx_.observador.inicio) ctx_.observador.inicio(static_cast<int>(desfasadas.size()));

  ctx_.hallazgos.Limpiar();
  engine::TEngineTable trabajo;
  trabajo.SetSessionName(ctx_.sesion);
  // Exclusive use keeps other users from opening a table while its routine restructures it.
  trabajo.SetExclusive(true);
  TEntornoRutina entorno;
  entorno.carpeta = ctx_.carpeta;
  entorno.sesion = ctx_.sesion;
  entorno.registro = [this](const std::string& linea) { Registrar(linea); };
  entorno.tras_sello = [this] {
    ++sellos_;
    if (ctx_.tras_sello) ctx_.tras_sello(sellos_);
  };

  int posicion = 0;
  for (const TTablaDesfasada& desfasada : desfasadas) {
    const TCatalogueEntry& entrada = *desfasada.entrada;
    TInformeRutina informe{entrada.TableName(), desfasada.version, desfasada.version, true, {}};
    const TRutinaTabla* rutina = perfil.rutina(entrada.TableName());
    // A missing routine counts as a failure of the table, so the folder is restored rather than
    // left with a table that is behind.
    if (rutina == nullptr && desfasada.version < entrada.target_version) {
      informe.ok = false;
      informe.error = "los pasos de " + entrada.TableName() + " no están disponibles";
    } else if (rutina != nullptr) {
      try {
        EjecutarRutina(trabajo, *rutina, entrada.file, entrada.target_version, entorno, informe.desde);
        // The higher of the two is reported: from 3 with a target of 5 gives 5.
        informe.hasta = std::max(informe.desde, entrada.target_version);
      } catch (...) {
        informe.ok = false;
        informe.error = TextoDe(std::current_exception());
        informe.hasta = 0;
        RepararTablaFallida(trabajo, entorno);
      }
    }
    if (!informe.ok) {
      // Only listed here. Ejecutar turns a list that is not empty into the run's error.
      resultado_.tablas_fallidas.push_back(informe.tabla);
      Registrar("Estructura " + perfil.nombre + ": falló " + informe.tabla + ": " + informe.error);
    }
    resultado_.rutinas.push_back(informe);
    if (ctx_.observador.avance) ctx_.observador.avance(++posicion, informe);
  }
  // The shared component lets go of its last table before leftover files are deleted and before a
  // restore replaces files.
  trabajo.Close();
  trabajo.SetTableName("");
  BorrarFicherosSobrantes(ctx_.carpeta);
}

void TEjecucion::Restaurar() {
  try {
    RestaurarCopiaSeguridad(copia_, ctx_.carpeta);
    resultado_.restaurada = true;
  } catch (const std::exception& e) {
    resultado_.copia_conservada = copia_;
    Registrar(std::string("Estructura: no se pudo restaurar la carpeta: ") + e.what() + "; la copia se conserva en " +
              copia_);
    // Appended, so that the original cause stays in front of the failed restore.
    resultado_.error += "; no se pudo restaurar la carpeta, la copia se conserva en " + copia_;
    return;
  }
  try {
    BorrarCopiaSeguridad(copia_);
  } catch (const std::exception& e) {
    Registrar(e.what());
  }
}

TResultadoEstructura TEjecucion::Ejecutar() {
  ctx_.hallazgos.Limpiar();
  ctx_.hallazgos.PonerVersionConfig({});
  copia_ = RutaCopiaSeguridad(ctx_.carpeta);
  if (!RecuperarCopiaAnterior()) {
    AvisarError();
    return resultado_;
  }
  bool hay_trabajo = false;
  if (!Inspeccionar(hay_trabajo)) {
    if (resultado_.posterior) {
      // The refusal shows its own text, because the user can act on it; other failures show only
      // the fixed message and leave the details to the log and the result.
      if (ctx_.mostrar_error && ctx_.mostrar_mensaje_error) ctx_.mostrar_mensaje_error("Aviso", resultado_.error);
    } else {
      AvisarError();
    }
    return resultado_;
  }
  if (!hay_trabajo) return resultado_;

  try {
    CrearCopiaSeguridad(ctx_.carpeta, copia_);
  } catch (const std::exception& e) {
    // Clears the partial copy if it can. A failure here is swallowed so that the copying error is
    // the one reported, and the folder itself has not been changed.
    try {
      BorrarCopiaSeguridad(copia_);
    } catch (...) {
    }
    Fallar(e.what());
    AvisarError();
    return resultado_;
  }
  // Set before the changes begin, so it is true for a run that fails and is restored as well.
  resultado_.hubo_cambios = true;
  try {
    Cambiar();
  } catch (...) {
    Fallar(TextoDe(std::current_exception()));
  }
  // Routine failures set no error themselves; without this step Ok() would stay true and the
  // changes would be kept.
  if (!resultado_.tablas_fallidas.empty() && resultado_.error.empty()) {
    std::string lista;
    for (const std::string& tabla : resultado_.tablas_fallidas) lista += (lista.empty() ? "" : ", ") + tabla;
    Fallar("tablas fallidas: " + lista);
  }
  if (!resultado_.Ok()) {
    Restaurar();
    AvisarError();
  } else {
    try {
      BorrarCopiaSeguridad(copia_);
    } catch (const std::exception& e) {
      Registrar(e.what());
    }
  }
  if (ctx_.observador.fin) ctx_.observador.fin();
  return resultado_;
}

}  // namespace

std::string MensajeEstructuraPosterior(const TTablaDesfasada& tabla) {
  return "La tabla " + tabla.entrada->TableName() + " tiene la versión " + std::to_string(tabla.version) +
         " de su estructura y este programa solo conoce hasta la " + std::to_string(tabla.entrada->target_version) +
         ": la base de datos la ha actualizado una versión más reciente del programa. Instale en este puesto la "
         "misma versión que el servidor (la del programa de administración que la actualizó) y vuelva a entrar; "
         "no se ha cambiado nada.";
}

// Both directions count as a mismatch: with a target of 5, stored versions 4 and 6 are listed and
// 5 is not. The entries point into the profile's catalogue, which must outlive the result.
std::vector<TTablaDesfasada> ContarTablasDesfasadas(const std::string& carpeta, const TPerfilEstructura& perfil,
                                                    const std::string& sesion) {
  std::vector<TTablaDesfasada> desfasadas;
  engine::TEngineTable tabla;
  tabla.SetSessionName(sesion);
  for (const TCatalogueEntry& entrada : *perfil.catalogo) {
    const auto fichero = BuscarFichero(carpeta, entrada.TableName() + ".DAT");
    if (!fichero) continue;
    int version = 0;
    try {
      tabla.SetTableName(*fichero);
      version = tabla.GetUserMajorVersion();
    } catch (...) {
      throw ETablaIlegible(entrada.TableName(), TextoDe(std::current_exception()));
    }
    if (version != entrada.target_version) desfasadas.push_back({&entrada, version});
  }
  return desfasadas;
}

TResultadoEstructura ActualizarEstructuraBd(TContextoEstructura& contexto) {
  if (contexto.perfil == nullptr) throw std::invalid_argument("estructura sin perfil");
  // An absolute path: the safety copy lies beside the folder.
  std::string carpeta = std::filesystem::absolute(contexto.carpeta).lexically_normal().string();
  while (carpeta.size() > 1 && carpeta.back() == '/') carpeta.pop_back();
  // Written back to the caller's context. From /srv, "datos/" becomes "/srv/datos"; without the
  // trimmed slash the name of the safety copy could not simply be appended.
  contexto.carpeta = carpeta;
  return TEjecucion(contexto).Ejecutar();
}

}  // namespace schema::estructura

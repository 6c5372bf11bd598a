/*
 * Turns the main window's requests into lookups in the module registry and runs what is found with
 * one shared environment, entorno_. Named actions, catalogues and notices go through Ejecutar,
 * while pages are built on first request and kept in paginas_. The constructor's start steps may
 * hand back undo functions, which the destructor runs.
 */
#include "app/programa/ventanas_programa.h"

#include "app/shell/forms/form_principal.h"
#include "app/shell/programa.h"
#include "common/excepciones.h"

namespace app::shell::programa {

TVentanasPrograma::TVentanasPrograma(TPrograma& programa, QWidget* owner, std::function<void()> refrescar_avisos,
                                     const TRegistroModulos& registro)
    : registro_(registro), entorno_{programa, owner, std::move(refrescar_avisos), {}, {}} {
  // The cast gives null when the owner is another kind of widget, and the request is then ignored.
  entorno_.MostrarModulo = [owner](std::uint8_t modulo) {
    if (auto* principal = qobject_cast<forms::TFormPrincipal*>(owner)) principal->MostrarModulo(modulo);
  };
  entorno_.Pagina = [this](std::uint8_t modulo) { return Pagina(modulo); };
  // Runs after both callbacks are set, so a start step can already ask for a page.
  for (const TRegistroModulos::TIniciar& iniciar : registro_.Inicios())
    if (std::function<void()> deshacer = iniciar(entorno_)) deshacer_.push_back(std::move(deshacer));
}

TVentanasPrograma::~TVentanasPrograma() {
  // Last started, first undone, and the pages still exist while the undo functions run.
  for (auto it = deshacer_.rbegin(); it != deshacer_.rend(); ++it) (*it)();
  paginas_.clear();
}

IPaginaModulo* TVentanasPrograma::Pagina(std::uint8_t modulo) {
  if (const auto it = paginas_.find(modulo); it != paginas_.end()) return it->second.get();
  const TRegistroModulos::TCrearPagina* crear = registro_.BuscarPagina(modulo);
  if (crear == nullptr) return nullptr;
  // The map owns the page; callers get a plain pointer that is valid until the destructor clears
  // paginas_.
  return paginas_.emplace(modulo, (*crear)(entorno_)).first->second.get();
}

bool TVentanasPrograma::Ejecutar(const TRegistroModulos::TAbrir* abrir) {
  if (abrir == nullptr) return false;
  // Starts as true so that an opener that throws counts as handled: its error has been reported,
  // and false is kept for "not registered" or "declined".
  bool hecho = true;
  common::EjecutarProtegido([&] {
    hecho = (*abrir)(entorno_);
    return true;
  });
  return hecho;
}

bool TVentanasPrograma::EjecutarAccion(const char* nombre) { return Ejecutar(registro_.BuscarAccion(nombre)); }

bool TVentanasPrograma::AbrirCatalogo(TCatalogo catalogo) { return Ejecutar(registro_.BuscarCatalogo(catalogo)); }

bool TVentanasPrograma::MostrarAviso(TAccionAviso aviso) { return Ejecutar(registro_.BuscarAviso(aviso)); }

bool TVentanasPrograma::AbrirPersonal() { return EjecutarAccion("AccionPersonal"); }

bool TVentanasPrograma::EditarVehiculo(int modo) {
  if (modo == 1) return EjecutarAccion("AccionAnadirMatri");
  if (modo == 2) return EjecutarAccion("AccionEditarMatri");
  if (modo == 3) return EjecutarAccion("AccionEliminarMatri");
  return false;
}

bool TVentanasPrograma::FiltroHabilitado(TAccionFiltro filtro) {
  const char* nombre = filtro == TAccionFiltro::EliminarFiltroHistoMatri     ? "AccionEliminarFiltroHistoMatri"
                       : filtro == TAccionFiltro::EliminarFiltroHistoEquipos ? "AccionEliminarFiltroHistoEquipos"
                                                                             : nullptr;
  // Just the two history clear actions have a check to look up; the other filters, an unregistered
  // check and a check that throws all give enabled.
  const TRegistroModulos::TAbrir* puede = nombre != nullptr ? registro_.BuscarHabilitada(nombre) : nullptr;
  if (puede == nullptr) return true;
  bool habilitado = true;
  common::EjecutarProtegido([&] {
    habilitado = (*puede)(entorno_);
    return true;
  });
  return habilitado;
}

bool TVentanasPrograma::Filtrar(TAccionFiltro filtro) {
  switch (filtro) {
    case TAccionFiltro::FiltroMatri: return EjecutarAccion("AccionFiltroMatri");
    case TAccionFiltro::FiltroHistoMatri: return EjecutarAccion("AccionFiltroHistoMatri");
    case TAccionFiltro::EliminarFiltroHistoMatri: return EjecutarAccion("AccionEliminarFiltroHistoMatri");
    case TAccionFiltro::FiltroHistoEquipos: return EjecutarAccion("AccionFiltroHistoEquipos");
    case TAccionFiltro::EliminarFiltroHistoEquipos: return EjecutarAccion("AccionEliminarFiltroHistoEquipos");
    case TAccionFiltro::EliminarFiltroMatri: return EjecutarAccion("AccionEliminarFiltroMatri");
  }
  return false;
}

}  // namespace app::shell::programa

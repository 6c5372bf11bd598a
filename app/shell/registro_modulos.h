// The modules' registry: what each module adds to the fleet program, found
// by kind and code or name, so that no screen includes another module's
// windows and nothing below the program knows which modules exist.
//
// Each module has one registration unit (app/<module>/forms/registro_*.h)
// whose Registrar(TRegistroModulos&) the program's main calls at start, in
// the order the program lists the modules. A registration declares:
//   pages        by page code (ModuloActual: 19 vehicles, 15 maintenance,
//                69 warehouse...): the maker of the module's page object
//                behind its main-window tab;
//   sub-pages    by page and name: a screen a page shows in one of its own
//                pages (the warehouse page's "TsPedidosRep"...), made by an
//                opener of the signature the page's module declares;
//   windows      by name ("TFormEdMaterialRep"): an opener of the signature
//                its module declares beside its controllers, so a caller
//                includes the controllers' header and asks for the window;
//   catalogues   by TCatalogo: the list a catalogue action opens;
//   notices      by TAccionAviso: the screen a notice action opens;
//   actions      by name: a main-window action a module carries out
//                ("AccionAnadirMatri", "AccionPersonal"...);
//   start steps  run once the main window and the modules' windows exist
//                (a hook a lower layer offers, installed with the program's
//                windows), each undone when they go;
//   objects      by type: services the program hands the modules (the list
//                services...).
// Registering a module a second time does nothing (Modulo says so), so a
// test may register what it needs in every fixture. A name, code or type
// given twice by different modules is a programming error
// (std::logic_error); so is asking for a window under another signature.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/shell/ventanas_modulos.h"

class QWidget;

namespace app::shell {

class TPrograma;

// What the program hands the modules' pages, lists, notices and actions.
struct TEntornoModulos {
  TPrograma& Programa;
  // The main window: parent of the modal windows.
  QWidget* Principal = nullptr;
  // Checks the main window's notices again.
  std::function<void()> RefrescarAvisos;
  // Brings a module's page forward in the main window.
  std::function<void(std::uint8_t)> MostrarModulo;
  // The page object of a page code (made on the first ask; its window is
  // made when it first shows), null when no module registered it.
  std::function<IPaginaModulo*(std::uint8_t)> Pagina;
};

// A window, sub-page or module asked for that no module registered.
class ENoRegistrado : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TRegistroModulos {
 public:
  using TCrearPagina = std::function<std::unique_ptr<IPaginaModulo>(const TEntornoModulos&)>;
  // A catalogue list, notice screen or main-window action: true when it ran
  // (false: the module has nothing for that variant).
  using TAbrir = std::function<bool(const TEntornoModulos&)>;

  // Starts a module's registration: false when it is registered already
  // (the registration then adds nothing).
  bool Modulo(const std::string& nombre);
  // The modules in the order they registered.
  const std::vector<std::string>& Modulos() const { return modulos_; }
  bool Registrado(const std::string& nombre) const;

  void Pagina(std::uint8_t codigo, TCrearPagina crear);
  const TCrearPagina* BuscarPagina(std::uint8_t codigo) const;
  std::vector<std::uint8_t> Paginas() const;

  void Catalogo(TCatalogo catalogo, TAbrir abrir);
  const TAbrir* BuscarCatalogo(TCatalogo catalogo) const;

  void Aviso(TAccionAviso aviso, TAbrir abrir);
  const TAbrir* BuscarAviso(TAccionAviso aviso) const;

  void Accion(const std::string& nombre, TAbrir abrir);
  const TAbrir* BuscarAccion(const std::string& nombre) const;
  // When a module's main-window action can run (a removal of a filter only
  // while one is set); an action without one is always enabled.
  void Habilitada(const std::string& nombre, TAbrir puede);
  const TAbrir* BuscarHabilitada(const std::string& nombre) const;
  std::vector<std::string> Acciones() const;

  // A start step; what it returns (may be empty) undoes it.
  using TIniciar = std::function<std::function<void()>(const TEntornoModulos&)>;
  void Inicio(TIniciar iniciar);
  const std::vector<TIniciar>& Inicios() const { return inicios_; }

  // Windows by name, with the signature their module declares.
  template <class F>
  void Ventana(const std::string& nombre, std::function<F> abrir) {
    Guardar(ventanas_, "la ventana " + nombre, nombre, std::move(abrir));
  }
  // Null when no module registered it.
  template <class F>
  const std::function<F>* BuscarVentana(const std::string& nombre) const {
    return Buscar<F>(ventanas_, "la ventana " + nombre, nombre);
  }
  // Raises ENoRegistrado when no module registered it.
  template <class F>
  const std::function<F>& AbrirVentana(const std::string& nombre) const {
    if (const std::function<F>* abrir = BuscarVentana<F>(nombre)) return *abrir;
    throw ENoRegistrado("La ventana " + nombre + " no está registrada");
  }
  std::vector<std::string> Ventanas() const;

  // Sub-pages of a page, by the page's name and the sub-page's.
  template <class F>
  void Subpagina(const std::string& pagina, const std::string& nombre, std::function<F> crear) {
    Guardar(subpaginas_, "la subpágina " + nombre + " de " + pagina, pagina + "/" + nombre, std::move(crear));
  }
  template <class F>
  const std::function<F>* BuscarSubpagina(const std::string& pagina, const std::string& nombre) const {
    return Buscar<F>(subpaginas_, "la subpágina " + nombre + " de " + pagina, pagina + "/" + nombre);
  }

  // Objects by type; the program keeps them alive while the registry is in
  // use. Objeto<T>() is null when none was given.
  template <class T>
  void Objeto(T* objeto) {
    objetos_[std::type_index(typeid(T))] = objeto;
  }
  template <class T>
  T* Objeto() const {
    const auto it = objetos_.find(std::type_index(typeid(T)));
    return it == objetos_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  template <class F>
  static void Guardar(std::map<std::string, std::any>& mapa, const std::string& que, const std::string& clave,
                      std::function<F> abrir) {
    if (!abrir) throw std::logic_error("Registro de módulos: " + que + " sin función");
    if (!mapa.emplace(clave, std::move(abrir)).second)
      throw std::logic_error("Registro de módulos: " + que + " ya está registrada");
  }
  template <class F>
  static const std::function<F>* Buscar(const std::map<std::string, std::any>& mapa, const std::string& que,
                                        const std::string& clave) {
    const auto it = mapa.find(clave);
    if (it == mapa.end()) return nullptr;
    const auto* abrir = std::any_cast<std::function<F>>(&it->second);
    if (abrir == nullptr) throw std::logic_error("Registro de módulos: " + que + " tiene otra firma");
    return abrir;
  }

  std::vector<std::string> modulos_;
  std::map<std::uint8_t, TCrearPagina> paginas_;
  std::map<TCatalogo, TAbrir> catalogos_;
  std::map<TAccionAviso, TAbrir> avisos_;
  std::map<std::string, TAbrir> acciones_;
  std::map<std::string, TAbrir> habilitadas_;
  std::vector<TIniciar> inicios_;
  std::map<std::string, std::any> ventanas_;
  std::map<std::string, std::any> subpaginas_;
  std::map<std::type_index, void*> objetos_;
};

// The program's registry: the program's main fills it before the main
// window opens; windows several modules open are asked for here.
TRegistroModulos& Registro();

}  // namespace app::shell

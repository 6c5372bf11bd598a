// The module windows behind the main window's actions: the pages, catalogue
// lists, notice screens and actions the modules registered
// (app/shell/registro_modulos.h), each run as the main window asks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/shell/registro_modulos.h"
#include "app/shell/ventanas_modulos.h"

class QWidget;

namespace app::shell {
class TPrograma;
}

namespace app::shell::programa {

class TVentanasPrograma : public IVentanasModulos {
 public:
  // `owner`: the main window, parent of the modal lists; `refrescar_avisos`
  // checks the main window's notices again (the minimum-stock list calls it
  // while it is open). The modules' start steps run here, undone at the
  // end.
  TVentanasPrograma(TPrograma& programa, QWidget* owner, std::function<void()> refrescar_avisos,
                    const TRegistroModulos& registro = Registro());
  ~TVentanasPrograma() override;
  TVentanasPrograma(const TVentanasPrograma&) = delete;
  TVentanasPrograma& operator=(const TVentanasPrograma&) = delete;

  IPaginaModulo* Pagina(std::uint8_t modulo) override;
  bool AbrirCatalogo(TCatalogo catalogo) override;
  bool MostrarAviso(TAccionAviso aviso) override;
  bool AbrirPersonal() override;
  bool EditarVehiculo(int modo) override;
  bool Filtrar(TAccionFiltro filtro) override;
  bool FiltroHabilitado(TAccionFiltro filtro) override;
  bool EjecutarAccion(const char* nombre) override;

 private:
  // Runs a registered opener, its errors reported as every error is (the
  // main window goes on); false when nothing is registered or it declined.
  bool Ejecutar(const TRegistroModulos::TAbrir* abrir);

  const TRegistroModulos& registro_;
  TEntornoModulos entorno_;
  std::map<std::uint8_t, std::unique_ptr<IPaginaModulo>> paginas_;
  std::vector<std::function<void()>> deshacer_;
};

}  // namespace app::shell::programa

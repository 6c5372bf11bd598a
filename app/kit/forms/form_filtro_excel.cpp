/*
 * Holds what an Excel export dialog needs to run and builds its row of radio groups. A derived
 * dialog passes in the file chooser, opener and progress it wants, then calls CrearGrupos, and the
 * clicks come back through the two callbacks.
 */
#include "app/kit/forms/form_filtro_excel.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/elegir_excel.h"

namespace kit {

TFormFiltroExcel::TFormFiltroExcel(const calc::CalcContext& ctx, bool historico, int vehiculo,
                                   app::shell::TFiltroVehiculos filtro, std::function<QString()> elegir,
                                   platform::spreadsheet::IDocumentOpener* abrir, QWidget* owner, IProgreso* progreso)
    : tFormBase(owner),
      ctx_(ctx),
      historico_(historico),
      vehiculo_(vehiculo),
      filtro_(std::move(filtro)),
      elegir_(std::move(elegir)),
      abrir_(abrir != nullptr ? abrir : &escritorio_),
      progreso_(progreso != nullptr ? progreso : &ventana_progreso_) {
  // The default captures this, so the stored function must not outlive the dialog.
  if (!elegir_) {
    elegir_ = [this] { return ElegirArchivoExcel(this, QCoreApplication::applicationDirPath()); };
  }
}

void TFormFiltroExcel::CrearGrupos(QBoxLayout& raiz, std::function<void(int)> vehiculos,
                                   std::function<void(bool)> conHistorico) {
  auto* grupos = new QHBoxLayout;
  raiz.addLayout(grupos);
  QButtonGroup* vehi = GrupoRadios(grupos, "RgVehiSele", "Vehículo Seleccionado", "Todos los Vehículos", vehi_sele_);
  connect(vehi, &QButtonGroup::idClicked, this, std::move(vehiculos));
  // The history dialog has no second group: con_histo_ stays null, so ConHisto returns null there,
  // and conHistorico is dropped uncalled.
  if (historico_) return;
  QButtonGroup* histo = GrupoRadios(grupos, "RgConHisto", "Con Histórico", "Sin Histórico", con_histo_);
  // Id 0 hands on true, any other id false.
  connect(histo, &QButtonGroup::idClicked, this, [con = std::move(conHistorico)](int id) { con(id == 0); });
}

}  // namespace kit

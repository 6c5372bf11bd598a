// The equipment breakdowns page and its filter dialog, offscreen: the page
// filter in force on a new workstation, its removal, the current
// breakdown's groups, lines and amounts; the dialog's Accept applies and
// saves the state, its Cancel changes nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/equipment/forms/form_averias_equi.h"
#include "app/equipment/forms/form_lista_averias_equi.h"
#include "app/equipment/forms/form_histo_aver_equi.h"
#include <QButtonGroup>
#include <QAbstractButton>
#include "app/kit/forms/form_lineas.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/equipment/averias_equi_fixture.h"

namespace equipos::testing {
namespace {

class VentanasAveriasEquiTest : public AveriasEquiTest {
 protected:
  QString Etiqueta(const TFormAveriasEqui& v, const char* nombre) const {
    const auto* l = v.findChild<QLabel*>(nombre);
    return l == nullptr ? QStringLiteral("<sin etiqueta>") : l->text();
  }
};

TEST_F(VentanasAveriasEquiTest, LaPaginaQuitaElFiltroYMuestraLaAveriaElegida) {
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  EXPECT_EQ(ventana.GridEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridGrupoAver->count(), 1);
  EXPECT_EQ(ventana.GridGrupoAver->item(0)->text(), "FRENOS");
  auto* quitar = ventana.findChild<QToolButton*>("AccionEliminarFiltroAverEqui");
  ASSERT_NE(quitar, nullptr);
  ASSERT_TRUE(quitar->isEnabled());
  quitar->click();
  EXPECT_FALSE(quitar->isEnabled());
  ASSERT_EQ(ventana.GridAveriasEqui->rowCount(), 2);
  EXPECT_EQ(Etiqueta(ventana, "LblImporteTotal"), QStringLiteral("Total Averías: 278,30  "));
  EXPECT_EQ(Etiqueta(ventana, "PnlRegAver"), "2");

  ventana.GridAveriasEqui->setCurrentCell(0, 0);  // B1, entry order
  EXPECT_EQ(ventana.Pagina().Averia(), b1_);
  EXPECT_EQ(ventana.GridGrupoAver->item(0)->text(), "MOTOR");
  EXPECT_EQ(Etiqueta(ventana, "LblTotalMob"), "72,60");
  EXPECT_EQ(Etiqueta(ventana, "LblImporteAveria"), "278,30");
  const auto listas = ventana.findChildren<kit::TFormLineas*>();
  ASSERT_EQ(listas.size(), 3);
  for (kit::TFormLineas* l : listas) EXPECT_EQ(l->Lista().Filas().size(), 1u) << l->objectName().toStdString();
  // The tab chosen is kept for the next show.
  ventana.PcInfo->setCurrentIndex(5);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "Pagina", ""), "5");
}

TEST_F(VentanasAveriasEquiTest, ElFiltroAceptaReparadasYCancelarNoCambiaNada) {
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  int vez = 0;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* filtro = dynamic_cast<TFormFiltroAveriasEqui*>(&f);
    if (filtro == nullptr) return int(QDialog::Rejected);
    auto* estado = filtro->findChild<QComboBox*>("CbEstado");
    EXPECT_EQ(estado->currentIndex(), vez == 0 ? 0 : 1);
    estado->setCurrentIndex(vez == 0 ? 1 : 2);
    emit estado->activated(estado->currentIndex());
    if (vez++ == 0) {
      filtro->BtnAceptar->click();
      return int(filtro->result());
    }
    return int(QDialog::Rejected);
  });
  ventana.Filtro();
  ASSERT_EQ(ventana.GridAveriasEqui->rowCount(), 1);
  EXPECT_EQ(ventana.Pagina().Averia(), b1_);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "Estado", ""), "Reparadas");
  ventana.Filtro();  // cancelled
  EXPECT_EQ(ventana.Pagina().Filtro().Estado, 1);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 1);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "EstadoAver", ""), "1");
  EXPECT_FALSE(estado().DialogoAceptado);
}

TEST_F(VentanasAveriasEquiTest, ElDialogoPasaTodosLosEquiposAlHistoricoYElListadoSinDatosLoDice) {
  estado().Derechos.fCrear = estado().Derechos.fModificar = true;
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});  // Sí
  int opcion = 2;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroListaAveriasEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);
    EXPECT_FALSE(dialogo->BtnAceptar->isEnabled());
    dialogo->RgEquiSele->button(opcion)->click();
    EXPECT_TRUE(dialogo->BtnAceptar->isEnabled());
    if (opcion == 0) {  // "Reparadas"
      dialogo->CbEstado->setCurrentIndex(1);
      emit dialogo->CbEstado->activated(1);
    }
    dialogo->BtnAceptar->click();
    return int(QDialog::Rejected);
  });
  ventana.PasaDatosHisto();
  EXPECT_EQ(Contar("HistoAverEqui", " Where Cod_Averia = " + Cod(b1_)), 1);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 1);  // B2, in the workshop

  // The list of the selected open breakdown, "Reparadas": nothing.
  opcion = 0;
  ventana.Imprimir();
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("No hay datos para imprimir"));
}

TEST_F(VentanasAveriasEquiTest, ElDialogoExcelExportaElEquipoSeleccionado) {
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  const QString elegido = QString::fromStdString(carpeta_ + "/averias_equipo.xlsx");
  TFormFiltroExcelAverEqui dialogo(ctx(), ventana.Pagina(), &ventana, [&] { return elegido; });
  EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
  EXPECT_EQ(dialogo.RgConHisto->checkedId(), 1);  // "Sin Histórico"
  dialogo.RgVehiSele->button(0)->click();
  ASSERT_TRUE(dialogo.BtnAceptar->isEnabled());
  dialogo.BtnAceptar->click();
  EXPECT_EQ(dialogo.result(), int(QDialog::Accepted));
  ASSERT_EQ(dialogo.Ruta(), elegido);
  const platform::spreadsheet::TWorkbook libro = platform::spreadsheet::ReadWorkbook(dialogo.Ruta());
  EXPECT_EQ(libro.ActiveSheet().RowCount(), 3);  // the titles, B1 and B2
}

TEST_F(VentanasAveriasEquiTest, ElHistoricoMuestraLaArchivadaYLaRestaura) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaHistoAverEqui);
  EXPECT_EQ(ventana.GridHistoEqui->rowCount(), 1);
  ASSERT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
  EXPECT_EQ(ventana.findChild<QLabel*>("LblImporteTotal")->text(), QStringLiteral("Total Averías: 278,30 "));
  EXPECT_EQ(ventana.GridGrupoAver->item(0)->text(), "MOTOR");
  // Its archived labour, parts and external work.
  const auto listas = ventana.findChildren<kit::TFormLineas*>();
  ASSERT_EQ(listas.size(), 3);
  for (kit::TFormLineas* l : listas) EXPECT_EQ(l->Lista().Filas().size(), 1u) << l->objectName().toStdString();

  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});  // Sí
  bool filtro_visto = false;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroHistoAverEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);
    if (dialogo->RgEquiSele == nullptr) {  // the filter: cancelled
      filtro_visto = true;
      return int(QDialog::Rejected);
    }
    EXPECT_FALSE(dialogo->BtnAceptar->isEnabled());
    dialogo->RgEquiSele->button(0)->click();
    dialogo->BtnAceptar->click();
    return dialogo->result();
  });
  ventana.Filtro();
  EXPECT_TRUE(filtro_visto);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
  ventana.Restaurar();
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 0);
  EXPECT_EQ(Contar("AveriasEqui", " Where Estado_Aver = 1 and Total_Rep = 278.3"), 1);
}

// "Visualizar Datos": the archived breakdown read only, its lines, the
// navigator staying on the only one.
TEST_F(VentanasAveriasEquiTest, ElVisorDelHistoricoMuestraLaArchivadaSinEditar) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  const TFilaHistoAverEqui* fila = ventana.Pagina().AveriaActual();
  ASSERT_NE(fila, nullptr);
  int vistos = 0;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* visor = dynamic_cast<TFormVerDatosHistoAverEqui*>(&f);
    if (visor == nullptr) return int(QDialog::Rejected);
    ++vistos;
    visor->show();
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Histórico de Averías"));
    EXPECT_EQ(visor->PcEdAverias->currentIndex(), 0);
    EXPECT_FALSE(visor->PcEdAverias->widget(0)->isEnabled());
    const QString entrada = fila->FechaInicio.toString("dd/MM/yyyy");
    for (int paso : {0, 1, 2, -1, -2}) {
      if (paso != 0) visor->Mover(paso);
      EXPECT_EQ(visor->findChild<QLabel*>("DbVer0")->text(), entrada) << paso;
      EXPECT_EQ(visor->findChild<QLabel*>("DbVer2")->text(), fila->STaller) << paso;
    }
    const auto listas = visor->findChildren<kit::TFormLineas*>();
    EXPECT_EQ(listas.size(), 3);
    for (kit::TFormLineas* l : listas) EXPECT_EQ(l->Lista().Filas().size(), 1u) << l->objectName().toStdString();
    return int(QDialog::Rejected);
  });
  ventana.VisualizarDatos();
  EXPECT_EQ(vistos, 1);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
}

TEST_F(VentanasAveriasEquiTest, ElDialogoExcelDelHistoricoExportaLasArchivadas) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  const QString elegido = QString::fromStdString(carpeta_ + "/historico_equipo.xlsx");
  TFormFiltroExcelHistoAverEqui dialogo(ctx(), ventana.Pagina(), &ventana, [&] { return elegido; });
  EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
  dialogo.RgVehiSele->button(1)->click();
  dialogo.BtnAceptar->click();
  ASSERT_EQ(dialogo.Ruta(), elegido);
  EXPECT_EQ(platform::spreadsheet::ReadWorkbook(elegido).ActiveSheet().RowCount(), 2);
}

}  // namespace
}  // namespace equipos::testing

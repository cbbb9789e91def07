#include "forms/Application.h"
#include "forms/Form.h"
#include "frmDemo.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  forms::App::SetTitle(QStringLiteral("فنفارو"));
  forms::Form::Open<fenvaro::app::frmDemo>();
  return app.Exec();
}
